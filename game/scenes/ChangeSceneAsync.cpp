#include "game/scenes/ChangeSceneAsync.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/GameStart.h"
#include "game/content/App.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/level/GameManager.h"
#include "game/progress/SaveControl.h"
#include "game/progress/PlayedMovesFile.h"
#include "game/platform/AndroidTvChecker.h"
#include "game/scenes/ScreenMode.h"

namespace {

std::string FirstNormalLevel() {
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    if (!main || main->GetNormalLevels().empty() || !main->GetNormalLevels().front()) return {};
    return main->GetNormalLevels().front()->GetSceneName();
}

} // namespace

void ChangeSceneAsync::SetProgress(float value) {
    progress_ = value;
    for (auto& receiver : onProgress)
        if (receiver) receiver(value);
}

std::string ChangeSceneAsync::LastLevelScene() {
    int32_t last = SaveControl::instance ? SaveControl::instance->LastWonLevel() : 0;
    const int scenes = static_cast<int>(qv::Engine::Current().scenes.buildList().size());
    if (last > scenes - 3) last = 0;
    App* app = App::Inst();
    LevelList* main = app ? app->mainLevels() : nullptr;
    if (!main) return {};
    const std::vector<LevelData*>& normal = main->GetNormalLevels();
    if (last < 0 || static_cast<size_t>(last) >= normal.size() || !normal[static_cast<size_t>(last)])
        return FirstNormalLevel();
    return normal[static_cast<size_t>(last)]->GetSceneName();
}

std::string ChangeSceneAsync::HalfPlayedLevelScene() {
    PlayedMovesFile file;
    PlayedMoves history;
    std::string problem;
    if (file.Read(history, problem) != PlayedMovesFile::ReadResult::Read || history.moves.empty()) return {};
    // A main level opens by its name; a pack or warp level opens as if reached its own way
    // (GameStart::ArriveAt), once the level controller has come in beside it.
    return GameStart::ArriveAt(nullptr, history.scene) ? history.scene : std::string();
}

void ChangeSceneAsync::Start() {
    if (AndroidTvChecker::IsAndroidOrFireTv()) ScreenMode::AtLeast600OnTv();
    if (sceneToLoad == "last") {
        sceneToLoad = HalfPlayedLevelScene();
        resuming_ = !sceneToLoad.empty();
        if (sceneToLoad.empty()) sceneToLoad = LastLevelScene();
        qv::Log::Info("Loading scene " + sceneToLoad);
    }
    StartRoutine(LoadMainSceneAsync());
}

qv::Routine ChangeSceneAsync::LoadMainSceneAsync() {
    qv::Log::Info("LoadMainSceneAsync");
    if (GameManager::IS_MOBILE || qv::Application::isMobilePlatform()) co_await qv::Wait{1.0};
    qv::SceneManager& scenes = qv::Engine::Current().scenes;
    if (!scenes.CanLoad(sceneToLoad)) sceneToLoad = FirstNormalLevel();
    operation_ = scenes.LoadSceneAsync(sceneToLoad);
    operation_->allowSceneActivation = false;
}

void ChangeSceneAsync::Update() {
    if (!operation_ || activated_) return;
    SetProgress(std::min(operation_->progress / 0.9f, 1.0f));
    if (operation_->progress >= 0.9f && !operation_->allowSceneActivation) {
        operation_->allowSceneActivation = true;
        activated_ = true;
        // The level scene replaces this one at the end of the frame; the persistent game
        // scene comes in beside it then, so that the level controller prepares the level.
        std::shared_ptr<qv::AsyncOperation> operation = operation_;
        operation->completed.Add([scene = resuming_ ? sceneToLoad : std::string()] {
            if (GameManager::instance) return;
            qv::Engine::Current().scenes.LoadSceneNow(GameStart::kGameScene, qv::LoadSceneMode::Additive);
            // Before the controller's first preparation: a resumed pack or warp level is then
            // played, stored and left as the level it is.
            if (!scene.empty() && GameManager::instance) GameStart::ArriveAt(GameManager::instance.get(), scene);
        });
    }
}
