/*
 * Locks restarting, shows all the boards for a moment, hides the extra ones again and then waits
 * for a request to play the timeline. Awake takes the lock, and Start finds the level's board,
 * binds the timeline to it and starts ShowAllBoards. Update plays the cut-scene once that routine
 * has set readyToStart and shouldStartCutscene is set too, so the two flags may come in either
 * order.
 */
#include "game/level/SwitchCutsceneScript.h"

#include "engine/anim/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/audio/Sounds.h"
#include "game/board/Tileset.h"
#include "game/board/WarpSwitch.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"

namespace {

qv::GameObject* SwitchUnder(qv::GameObject* board) {
    WarpSwitch* sw = board ? board->GetComponentInChildren<WarpSwitch>(true) : nullptr;
    return sw ? &sw->gameObject() : nullptr;
}

} // namespace

void SwitchCutsceneScript::Awake() {
    // Nothing may be built on a board that the cut-scene is about to put away: the lock holds
    // from the moment the cut-scene is made, and is renewed for the timeline when it starts.
    auto* timeline = director ? director->GetComponent<qv::TimelinePlayer>() : nullptr;
    // With a 4 s timeline this asks for 1.5 + 4 = 5.5 s; without a director or player, for 1.5 s.
    LockFor(kShowAllTime + static_cast<float>(timeline ? timeline->duration() : 0));
}

void SwitchCutsceneScript::LockFor(float seconds) {
    if (GameManager* gm = GameManager::instance.get()) gm->setLockRestartFor(seconds);
}

void SwitchCutsceneScript::Start() {
    qv::GameObject* level = qv::GameObject::FindWithTag("LVLmanager");
    Tileset* board = level ? level->GetComponentInChildren<Tileset>(true) : nullptr;
    currentTileset = board ? &board->gameObject() : nullptr;

    auto* timeline = director ? director->GetComponent<qv::TimelinePlayer>() : nullptr;
    if (timeline) {
        timeline->Bind(kBoardTrack, currentTileset.get());
        timeline->Bind(kSwitchTrack, SwitchUnder(currentTileset.get()));
    }
    if (director && !Sounds::IsSoundOn())
        if (auto* audio = director->GetComponent<qv::AudioSource>()) audio->SetMute(true);

    StartRoutine(ShowAllBoards());
}

qv::Routine SwitchCutsceneScript::ShowAllBoards() {
    for (auto& extra : tilesets)
        if (extra) extra->SetActive(true);
    if (currentTileset) currentTileset->SetActive(true);
    co_await qv::Wait{kShowAllTime};
    for (auto& extra : tilesets)
        if (extra) extra->SetActive(false);
    if (currentTileset) currentTileset->SetActive(true);
    readyToStart = true;
}

void SwitchCutsceneScript::Update() {
    if (!shouldStartCutscene || !readyToStart) return;
    // Cleared first so that one request plays once; readyToStart stays set, so a later request
    // would not wait again.
    shouldStartCutscene = false;
    StartCutscene();
}

void SwitchCutsceneScript::StartCutscene() {
    if (LevelSelectMenu* menu = LevelSelectMenu::instance.get()) {
        menu->HideOptions();
        menu->HideLevels();
    }
    // The switches are turned on before the director, whose activation starts the timeline.
    if (qv::GameObject* own = SwitchUnder(currentTileset.get())) own->SetActive(true);
    for (auto& extra : tilesets)
        if (qv::GameObject* sw = SwitchUnder(extra.get())) sw->SetActive(true);
    if (director) {
        director->SetActive(true);
        // The lock from Awake has been running since then and may be used up by the time the
        // request comes, so the timeline's full length is asked for again.
        if (auto* timeline = director->GetComponent<qv::TimelinePlayer>())
            LockFor(static_cast<float>(timeline->duration()));
    }
}
