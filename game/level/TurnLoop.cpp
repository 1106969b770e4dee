#include "game/level/TurnLoop.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/board/Tileset.h"
#include "game/board/Worm.h"
#include "game/level/GameManager.h"

namespace {

// Locks run at least this long, rounded up to whole frames at 30 per second.
constexpr float kLockRounding = 1.0f / 30.0f;
// The switchable rocks flip this long into the turn.
constexpr float kRocksToggle = 0.7f;

} // namespace

void TurnLoop::Start(GameManager& gm, float delay) {
    Stop(gm);
    routine = gm.StartRoutine(Run(gm, delay));
}

void TurnLoop::Stop(GameManager& gm) {
    if (routine) gm.StopRoutine(routine);
    routine = {};
}

qv::Routine TurnLoop::Run(GameManager& gm, float delay) {
    co_await qv::Wait{delay};
    gm.UpdateHousesBuiltStatus();
    Next();
    if (gm.tileset) gm.tileset->ToggleRocks(kRocksToggle);
    // The turn has settled once the locks its effects set have run out: its snapshot is taken
    // and the next tower handed out then.
    const float settled = std::max(gm.restartButtonLockTimer, kLockRounding);
    gm.timeToSave = settled;
    co_await qv::Wait{settled};
    gm.UnlockNextTower(false);
    routine = {};
}

std::vector<TurnSubscribers::Subscriber> TurnLoop::Sorted(const TurnSubscribers& list) {
    std::vector<TurnSubscribers::Subscriber> sorted = list.subscribers();
    auto key = [](const TurnSubscribers::Subscriber& s) {
        const Worm* worm = dynamic_cast<const Worm*>(s.owner.get());
        return worm ? worm->turnOrder : -1;
    };
    std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return sorted;
}

void TurnLoop::Dispatch(const TurnSubscribers& list) const {
    if (list.empty()) return;
    for (const auto& s : Sorted(list))
        if (s.owner && s.handler) s.handler(turnId);
}

void TurnLoop::Next() {
    Dispatch(onNextTurn);
    qv::Log::Info("Next turn " + std::to_string(turnId));
    ++turnId;
}

void TurnLoop::Undo() {
    --turnId;
    qv::Log::Info("Undo turn " + std::to_string(turnId));
    Dispatch(onUndoTurn);
}
