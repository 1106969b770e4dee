#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/rules/Board.h"
#include "game/rules/Refusal.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// The timed steps of one build besides its power, run in time order (ties in the order added)
// as the power's stagger, and then the turn, reach their time. Fixed capacity: a build
// allocates nothing.
class TimedSteps {
public:
    enum Step : uint8_t { Shift, Blast, Gone, Gust, Push };

    void Add(float at, Step what) { steps_[static_cast<size_t>(count_++)] = {at, what, false}; }
    template <class F>
    void RunUntil(float time, F&& run) {
        for (;;) {
            Entry* next = nullptr;
            for (int i = 0; i < count_; ++i) {
                Entry& e = steps_[static_cast<size_t>(i)];
                if (!e.done && e.at <= time && (!next || e.at < next->at)) next = &e;
            }
            if (!next) return;
            next->done = true;
            run(next->what, next->at);
        }
    }

private:
    struct Entry {
        float at;
        Step what;
        bool done;
    };
    std::array<Entry, 8> steps_{};
    int count_ = 0;
};

// Plays the effects of one build on a board in place, in the order the game shows them: the
// tower's power spreading cell by cell, mines firing, houses counting, a bomb's blast. Used by
// Rules for the player's placements and for the level's own opening; not part of the API.
class TurnPlay {
public:
    // Who sent a power change: the level's content (nobody), a tower, or a mine by index.
    static constexpr int kFromContent = -2;
    static constexpr int kFromTower = -1;

    TurnPlay(Board& board, TurnEvents* events) : board_(board), events_(events) {}

    // A designer's resource field turned into the cell's power level.
    void Init(int cell, int power);
    // Builds a tower of `type` on `cell` and plays its power; the seconds its effects take.
    // Its later steps (a shift, a bomb's blast and leaving, the wind) run up to `Settle`'s time.
    float Build(int cell, int type, bool playerTower);
    // Runs the build's steps due up to `until` seconds after it.
    void Settle(float until);
    // Flips every switchable rock, as each turn does.
    void ToggleRocks(float delay);
    // Whether the pattern from `cell`, following every mine it meets, reaches an enemy crystal;
    // the crystals go into `result`.
    static bool FindCrystals(const Board& board, int cell, const Pattern& pattern, CheckResult& result);

private:
    struct Target {
        int8_t cell;
        float delay;
    };

    void Emit(TurnEvent::Kind kind, int cell, float delay, int value = 0, int index = 0, int other = 0,
              bool took = false);
    int Targets(int origin, const Pattern& pattern, int8_t* out) const;
    void PowerChange(int cell, int source, int power, float delay);
    void Deliver(int house, int power, float delay);
    // A warp switch whose house is powered opens its warp (Warps.cpp).
    void OpenWarp(int house, float delay);
    void MinePowerChange(int mine, int source, int power, float delay);
    bool Chained(int mine, int other) const;
    void FireMine(int mine, float delay);
    void Bomb(int cell, const Pattern& bomb, float delay);
    // One step of the blast on `cell`; `cleared` holds the cells this blast has cleared so far.
    void DisableObstacles(int cell, float delay, uint32_t& cleared);
    static void WalkCrystals(const Board& board, int cell, const Pattern& pattern, uint32_t& visited,
                             CheckResult& result);

    void RunStep(TimedSteps::Step what, float at);

    struct BuildInfo {
        uint8_t tile = 0;
        int type = 0;
        int shiftDir = 1; // a shifting tower on water slides the other way
    };

    Board& board_;
    TurnEvents* events_;
    // A player's build is playing (not the level's own opening): on a creep-interface level its
    // power marks every tile it reaches.
    bool playerBuild_ = false;
    TimedSteps steps_;
    BuildInfo build_;
};

} // namespace rules
