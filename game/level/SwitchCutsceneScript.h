#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class GameObject;
}

// The one-time cut-scene that unlocks the warp switches: the level controller makes it when a
// level with a warp switch is first entered. It binds its timeline to the level's own board and
// that board's warp switch, lets its extra boards set themselves up for a moment, then plays:
// the current board gives way to the extra boards, each with its switch, and comes back with
// its own switch standing.
class SwitchCutsceneScript : public qv::Component {
public:
    qv::Ref<qv::GameObject> currentTileset;
    // The extra boards the cut-scene shows.
    std::vector<qv::Ref<qv::GameObject>> tilesets;
    // The object with the timeline player (and its sound); activating it plays the timeline.
    qv::Ref<qv::GameObject> director;
    bool shouldStartCutscene = false;
    bool readyToStart = false;
    // The cover over the interface; the level controller tints its sprites with the level's
    // ambient colour.
    qv::Ref<qv::GameObject> uiMask;

    // How long every board is shown before the cut-scene may start, so that all of them are set up.
    static constexpr float kShowAllTime = 1.5f;
    // The timeline tracks bound to the level's own board and to its warp switch.
    static constexpr const char* kBoardTrack = "CurrentTilesetActivation";
    static constexpr const char* kSwitchTrack = "CurrentTilesetWarp";

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    qv::Routine ShowAllBoards();
    void StartCutscene();
    static void LockFor(float seconds);
};
