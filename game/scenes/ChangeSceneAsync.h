#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace qv {
class AsyncOperation;
}

// The loader scene: loads the level to continue with in the background and reports the
// progress (0 to 1) to its displays; the level replaces the loader as soon as it is ready.
// "last" continues at the level left half-played, else at the level after the last one won.
class ChangeSceneAsync : public qv::Component {
public:
    std::vector<std::function<void(float)>> onProgress;
    std::string sceneToLoad = "main";

    float Progress() const { return progress_; }
    void SetProgress(float value);

    // The scene name "last" stands for: the normal level at the stored last won level, or the
    // first normal level when that is past the build's levels or there is no such level.
    static std::string LastLevelScene();
    // The level left half-played (a main, pack or warp level), whose turn history the data
    // folder keeps; empty when there is none.
    static std::string HalfPlayedLevelScene();

    void Start() override;
    void Update() override;

private:
    qv::Routine LoadMainSceneAsync();
    void OpenGameSceneWhenMissing();

    float progress_ = 0;
    std::shared_ptr<qv::AsyncOperation> operation_;
    bool activated_ = false;
    // The scene to load is a level left half-played, which goes on where it was.
    bool resuming_ = false;
};
