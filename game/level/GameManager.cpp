/*
 * Carries a level from scene load to win or exit, on an object that survives scene loads.
 * PrepareScene clears the previous level's state, finds the new scene's tagged objects and hands
 * out the first tower; TowerBuild then records each tower and starts its turn, while Update counts
 * down the locks, stores snapshots and tests for the win. Undo takes back the last tower across
 * buildTowers, the history, the board model and towersHandedOut_, so these must change together.
 * canDoActions, tintShown and the lock timers decide when the player may act.
 */
#include "game/level/GameManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/board/HouseScript.h"
#include "game/board/SnowEffectController.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/TowerScript.h"
#include "game/board/WarpSwitch.h"
#include "game/content/LVLsettings.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/controls/BoxController.h"
#include "game/controls/CameraFit.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/HouseGoals.h"
#include "game/level/LevelBackground.h"
#include "game/level/LevelWin.h"
#include "game/level/LevelMenus.h"
#include "game/level/LevelProgress.h"
#include "game/level/LevelSounds.h"
#include "game/level/LevelSplash.h"
#include "game/level/SwitchCutsceneScript.h"
#include "game/controls/FullScreenTintScript.h"
#include "game/controls/ReducedFlashing.h"
#include "game/scenes/QuitOnDoubleEscape.h"

qv::Ref<GameManager> GameManager::instance;
bool GameManager::IS_PLENAR = true;
qv::EngineWide<bool> GameManager::IS_ANDROID{false};
qv::EngineWide<bool> GameManager::IS_IOS{false};
qv::EngineWide<bool> GameManager::IS_MOBILE{false};
qv::EngineWide<bool> GameManager::canDoActions{true};
qv::EngineWide<int32_t> GameManager::languageChosen{0};
qv::EngineWide<int32_t> GameManager::levelSelectPage{0};
qv::EngineWide<float> GameManager::shakePower{0};
qv::EngineWide<qv::Ref<qv::GameObject>> GameManager::towersContainer;
qv::EngineWide<int32_t> GameManager::strawberryGot{0};
qv::EngineWide<int32_t> GameManager::warpGot{0};
qv::EngineWide<int32_t> GameManager::easterGot{0};

namespace {

// Seconds added to every restart lock, so that even setLockRestartFor(0) locks for a thirtieth of
// a second and Update gets to decide about the button when it ends.
constexpr float kLockRounding = 1.0f / 30.0f;

void Show(const qv::Ref<qv::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

// Empties the reference as well, so later null tests see the object as gone and the next level can
// make a new one.
void DestroyIfAlive(qv::Ref<qv::GameObject>& o) {
    if (o) qv::Object::Destroy(o.get());
    o.reset();
}

// The world size of the screen (CameraResize on the controller's object, screen-effects work);
// until it comes, the size of the default camera's view.
float WorldWidth() { return 3.0f * 2.0f * 16.0f / 9.0f; }
// 6 units high; the width above is 6 * 16 / 9, about 10.67.
float WorldHeight() { return 3.0f * 2.0f; }

} // namespace

// ---- Creation ----

void GameManager::Awake() {
    // The first manager to wake becomes the instance and outlives its scene. A later one resets
    // the survivor and destroys itself without setting isInstance_, which Start, Update and
    // OnDestroy test before doing anything.
    if (!instance) {
        instance = this;
        isInstance_ = true;
        qv::RuntimePlatform platform = qv::Application::platform();
        IS_ANDROID = platform == qv::RuntimePlatform::Android;
        IS_IOS = platform == qv::RuntimePlatform::IOS;
        IS_MOBILE = IS_ANDROID || IS_IOS;
        shakePower = 0;
        // Multi-touch stays off: the engine hands the game every finger, and the game reads
        // only the first one.
        qv::Screen::SetSleepTimeout(-1);
        qv::Object::DontDestroyOnLoad(&gameObject());
        return;
    }
    if (instance != this) {
        instance->Reset();
        qv::Object::Destroy(&gameObject());
    }
}

void GameManager::OnDestroy() {
    // A duplicate being destroyed must not save preferences or clear the instance, which belong to
    // the survivor.
    if (!isInstance_ || instance != this) return;
    qv::Log::Info("GameManager nuked");
    LevelProgress::SavePrefs();
    if (sceneLoadedHandler_) {
        // The engine may already be gone when the program shuts down, hence TryCurrent and the
        // test.
        if (qv::Engine* engine = qv::Engine::TryCurrent()) engine->scenes.sceneLoaded.Remove(sceneLoadedHandler_);
        sceneLoadedHandler_ = 0;
    }
    instance.reset();
}

void GameManager::QuitApplication() {
    // The flag lets a second request pass without effect; on iOS the game does not quit itself.
    if (quitting || IS_IOS) return;
    quitting = true;
    qv::Application::Quit();
}

// An entry of 0 or more counts as won, and a level beyond the end of the list as not won. With
// entry 1 not won the result is 41; with 1 but not 20 it is 10; with 1 and 20 it is 5, and 3 once
// 41 is won too.
int32_t GameManager::RatePromptCountdownFor(const std::vector<int32_t>& towersUsedToWin) {
    auto won = [&](size_t level) { return level < towersUsedToWin.size() && towersUsedToWin[level] >= 0; };
    if (!won(1)) return 41;
    if (!won(20)) return 10;
    if (won(41)) return 3;
    return 5;
}

// ---- First activation ----

void GameManager::Start() {
    // The flag keeps the scene handler and the quit condition from being added twice.
    if (!isInstance_ || firstActivationDone_) return;
    firstActivationDone_ = true;
    FirstActivation();
}

void GameManager::FirstActivation() {
    App* app = App::Inst();
    // Both pointers may be null, so each use of build below is tested first.
    AppBuild* build = app ? app->currentBuild : nullptr;
    // Quitting by double Escape is allowed only while no tower can be picked and the restart
    // button is off.
    if (auto* quit = gameObject().GetComponent<QuitOnDoubleEscape>()) {
        qv::Ref<GameManager> self(this);
        quit->isAllowedToQuit.push_back(
            [self] { return self && self->buildTowerButtonLockTime <= 0 && !self->restartInteractable(); });
    }
    if (IS_MOBILE) {
        // Android TV and Fire TV detection comes with the start-up work; a phone asks for a
        // picture 600 pixels high in full screen.
        int w = qv::Screen::width(), h = qv::Screen::height();
        // Keeps the screen's shape at the new height: 1920 by 1080 gives 1.778 * 600, cut to 1066
        // by 600. The test on h guards the division.
        if (h > 0) qv::Screen::SetSize(static_cast<int>(std::floor(static_cast<float>(w) / h * 600.0f)), 600);
        qv::Engine::Current().screen.fullScreen = true;
        ratePromptCountdown = RatePromptCountdownFor(LevelProgress::towersUsedToWin());
    }
    Show(exitBtn, true);
    Show(MenuBtnHolder, !(build && build->disableShortOptions));
    // The restart button's pressed, disabled and normal looks (restartBtnDown, restartBtnBlock,
    // restartBtnUp) are set on it in the scene; the frame rate and the tween engine's options
    // belong to the runner.
    if (changePageLeft) {
        qv::Ref<GameManager> self(this);
        // The returned handle is kept because OnDestroy needs it to remove the handler; 0 stands
        // for no handler.
        sceneLoadedHandler_ = qv::Engine::Current().scenes.sceneLoaded.Add(
            [self](qv::Scene& scene, qv::LoadSceneMode mode) {
                if (self) self->PrepareScene(scene, mode);
            });
    }
    if (!towerspawner) towerspawner = gameObject().GetComponent<TowerSpawnerPro>();
    // The scene already active is prepared directly, without waiting for a load event.
    PrepareScene(qv::Engine::Current().scenes.GetActiveScene(), qv::LoadSceneMode::Single);
    LevelMenus::ShowNormalLevels(*this);
    languageChosen = LevelMenus::getUserLanguageId();
    LevelMenus::ClickLanguage(*this, languageChosen);
    canDoActions = true;
    LevelMenus::SetupLevelSelect(*this);
    if (build && build->showControlsOnFirstOpenLevel) SetControlsVisibility(true);
    UpdateControlsTip(false);
}

// ---- Scene preparation ----

void GameManager::TakeLevelSettings() {
    // Cleared before the search, so a scene without the tag leaves lvlmanager null instead of
    // pointing at the previous level's settings.
    lvlmanager.reset();
    if (qv::GameObject* o = qv::GameObject::FindWithTag("LVLmanager")) lvlmanager = o->GetComponent<LVLsettings>();
    timeOnLevel = 0;
}

// Resets the play state, then works through the numbered steps in order: settings first, since
// goals, wind, tray and splash read them, then the board, the first tower, the houses, the
// background and the menus. It runs for every loaded scene, level or not, so missing settings,
// boards and app data are all tested for.
void GameManager::PrepareScene(qv::Scene& scene, qv::LoadSceneMode) {
    allPoweredSetNextFrame = false;
    WinConditionIsHouses = false;
    restartUsed = false;
    timeOnLevel = 0;
    timeToSave = 0;
    restartButtonLockTimer = 0;
    // Without this reference FirstActivation adds no scene handler either, and just the resets
    // above take place.
    if (!changePageLeft) return;

    qv::Log::Info("Preparing scene '" + scene.name() + "'");
    canHideOptions = true;
    buildTowers.clear();
    firstLockedButton = 0;
    // Counts towers given to the tray in this level. Step 16 raises it to 1, and restartSingle
    // compares it with the number of built towers.
    towersHandedOut_ = 0;
    canDoActions = true;
    turnId = 0;
    tintShown = false;
    checkedHousesAndCameTrue = false;
    buildTowerButtonLockTime = 0;

    App* app = App::Inst();
    AppBuild* build = app ? app->currentBuild : nullptr;
    const std::string& activeName = qv::Engine::Current().scenes.GetActiveScene().name();
    currentLvlData = app ? app->GetLevelFromAll(activeName) : nullptr;
    // A pack that is already set stays as it is; just an undefined one is looked up from the level
    // data.
    if (currentLvlPack == App::LevelPack::UNDEFINED && app) currentLvlPack = app->GetWhichPack(currentLvlData);
    qv::Log::Info("Level data: " + (currentLvlData ? currentLvlData->GetSceneName() : std::string("none")) +
                  " pack: " + App::LevelPackName(currentLvlPack));

    LevelList* mainLevels = app ? app->mainLevels() : nullptr;
    LevelData* lastMain = mainLevels ? mainLevels->GetLastLevel() : nullptr;
    // currentLvl still has the value it had before this load, as step 7 has not run. If the last
    // main level is number 40, a value of 41 skips steps 6 to 17.
    const bool afterLastLevel = lastMain && currentLvl == lastMain->levelNum + 1;

    if (!afterLastLevel) {
        // Step 6: the rating scene and the two endings get only this much.
        const bool fakeEndScene = app && app->fakeEnd && activeName == app->fakeEnd->GetSceneName();
        const bool endScene = app && app->end() && activeName == app->end()->GetSceneName();
        if (activeName == "RATEME" || endScene || fakeEndScene) {
            DestroyIfAlive(lBloom);
            DestroyIfAlive(cloudsVignette);
            if (fakeEndScene && blooms.size() > 4 && blooms[4]) {
                qv::GameObject* bloom = qv::Object::Instantiate(*blooms[4], &gameObject(), qv::Vec3{0, 0, 0});
                bloom->transform().SetLocalScale({WorldWidth(), WorldHeight(), 1});
                lBloom = bloom;
            }
            // Leaves before step 19, so cameFromStart and preparedScene keep the values they came
            // in with.
            return;
        }

        // Step 7: settings.
        lvlmanager.reset();
        if (qv::GameObject* o = qv::GameObject::FindWithTag("LVLmanager")) lvlmanager = o->GetComponent<LVLsettings>();
        // A scene with neither level settings nor a board is no level (the game scene itself at
        // the first activation, a menu scene): nothing a level needs is missing from it.
        const bool levelScene = lvlmanager || qv::GameObject::FindWithTag("Tileset");
        if (!lvlmanager && levelScene)
            qv::Log::Warning("Preparing scene '" + scene.name() + "': no level settings (tag LVLmanager)");
        // True implies that lvlmanager is set, which step 9 relies on when it reads the wind
        // without another test.
        onWinterStage = lvlmanager && lvlmanager->isSnowLevel();
        // In a warp zone or a pack the number chosen earlier stands; elsewhere it comes from the
        // level data, or is 0 without any.
        if (!warpzone && currentLvlPack == App::LevelPack::UNDEFINED)
            currentLvl = currentLvlData ? currentLvlData->levelNum : 0;

        // Step 8: house-building goals.
        HouseGoals::HideGoals(*this);
        if (lvlmanager && lvlmanager->isHouseBuildingLevel) {
            WinConditionIsHouses = true;
            HouseGoals::PassGoals(*this, lvlmanager->houseGoals);
        } else {
            WinConditionIsHouses = false;
        }

        // Step 9: snow, drifting to the side the wind blows (each component truncated to a
        // whole number, as the wind's pushes take it).
        if (snowEffectController) {
            snowEffectController->gameObject().SetActive(onWinterStage);
            // A wind of (0.9, -1.2) becomes (0, -1), so a component below 1 in size gives no
            // drift.
            if (onWinterStage)
                snowEffectController->SetSide(static_cast<int>(std::trunc(lvlmanager->windDirection.x)),
                                              static_cast<int>(std::trunc(lvlmanager->windDirection.y)));
        }

        // Step 10: nothing of the level left behind keeps running.
        turns.Stop(*this);
        // This has to come before step 14, because it would also end the overlay's fade that
        // starts there.
        qv::TweenManager::Current().KillAll();

        // Step 11: the board and the tower parent, also for the drag controller.
        if (towerspawner) towerspawner->Reset(lvlmanager.get());
        towersContainer = qv::GameObject::FindWithTag("TowersContainer");
        tileset.reset();
        if (qv::GameObject* o = qv::GameObject::FindWithTag("Tileset")) tileset = o->GetComponent<Tileset>();
        if (!towersContainer.value() && levelScene)
            qv::Log::Warning("Preparing scene '" + scene.name() + "': no tower parent (tag TowersContainer)");
        if (!tileset && levelScene) qv::Log::Warning("Preparing scene '" + scene.name() + "': no board (tag Tileset)");
        // The spawner keeps its own references to both, so they are renewed together with the ones
        // here, even when the new ones are null.
        if (towerspawner) {
            towerspawner->towerContainer = towersContainer;
            towerspawner->tileset = tileset;
        }

        // Step 12: history.
        savedOriginal = false;
        // With savedOriginal false and the history empty, Update stores the opening state as the
        // first snapshot, which undo counts on.
        history.Clear();

        // Step 13: the pick button and the tray.
        if (EventTriggerProxy* button = towerButton.get()) {
            // The button stays the same object from level to level, so whatever the last drag left
            // in it is wiped, the tower prefab included.
            button->drag = false;
            button->drop = false;
            button->repeatToDisable = 10;
            button->locked = true;
            button->towerOrderId = 0;
            button->dropTime = 0;
            button->dropPos = {0, 0, 0};
            button->towerPrefab = nullptr;
            button->timeToShakeLeft = 0;
            button->mix = 0;
        }
        if (boxController && lvlmanager) boxController->Restart(*lvlmanager);

        // Step 14.
        if (spaceBabyOverlay) qv::Tweens::Fade(*spaceBabyOverlay, 0.0f, 0.25f).SetEase(qv::Ease::OutSine);
        Show(spaceBaby, false);

        // Step 15: the title splash.
        const bool unnamed = warpzone || currentLvlPack != App::LevelPack::UNDEFINED;
        LevelSplash::Show(*this, cameFromStart && OPENlastLEVEL,
                          unnamed ? std::string("???") : (lvlmanager ? lvlmanager->levelName : std::string()));

        // Step 16: the first tower (a scene without level settings has none to hand out).
        if (lvlmanager) UnlockNextTower(true);
        // Stays off when the short lock from UnlockNextTower ends, since firstLockedButton is 1
        // and Update asks for more than 1.
        SetRestartInteractable(false);
        warpGot = 0;
        easterGot = 0;
        strawberryGot = 0;

        // Step 17: the drag tutorial of the first level.
        LevelData* firstLevel =
            mainLevels && !mainLevels->GetNormalLevels().empty() ? mainLevels->GetNormalLevels().front() : nullptr;
        // An older ghost is destroyed first, so reopening the first level does not leave two of
        // them.
        if (firstLevel && currentLvl == firstLevel->levelNum && build && !build->tutorialObjectGhost.empty()) {
            DestroyTutorialGhost();
            auto& library = qv::Engine::Current().System<qv::ContentLibrary>();
            if (auto ghost = library.FindTemplate(build->tutorialObjectGhost)) {
                qv::GameObject* made = qv::Object::Instantiate(*ghost, towerDragTutorialContainer.get());
                // Made hidden; Update shows it after five seconds on the level, unless a press on
                // the tower button has destroyed it by then.
                made->SetActive(false);
                towerDragTutorialInstance = made;
            }
            // One listener for the program's life, however often the first level is opened.
            if (towerButton && !tutorialListenerAdded_) {
                if (auto* trigger = towerButton->gameObject().GetComponent<qv::EventTrigger>()) {
                    qv::Ref<GameManager> self(this);
                    trigger->on(qv::EventTriggerType::PointerDown).Add([self](const qv::PointerEventData&) {
                        if (self) self->DestroyTutorialGhost();
                    });
                    // Set just when the trigger was found, so a later opening of the level tries
                    // again if it was not.
                    tutorialListenerAdded_ = true;
                }
            }
        }
    }

    // Step 18.
    if (!cameFromStart) {
        LevelSounds::PlayStartLevel();
        // Fades the white out with no delay, as the level has been reached by another way than the
        // start.
        showWhiteTint(false, 0);
        for (const char* ghostName : {"GhostTutorial(Clone)", "GhostTutorialProlog(Clone)"})
            if (qv::GameObject* ghost = qv::GameObject::Find(ghostName)) qv::Object::Destroy(ghost);
        Show(restartFlareFx, false);
    }

    // Step 19.
    houses.clear();
    // WinTest and the history both work on this list, so it is filled before the resume below may
    // rebuild anything.
    for (qv::GameObject* house : qv::GameObject::FindGameObjectsWithTag("House")) houses.emplace_back(house);
    cameFromStart = false;
    playedWin = false;
    // From here WinTest may judge the board; LeaveLevel takes the permission back.
    preparedScene = true;
    // A level half-played when the game was left goes on from its history.
    if (lvlmanager) levelResume.LevelOpened(*this);

    // Step 20: the creep notice.
    if (lvlmanager && lvlmanager->creepInterface) {
        // A notice left from an earlier creep level is used again; any other level destroys it.
        if (!creepedUI && creepedUIPrefab && boxController) {
            qv::GameObject* notice = qv::Object::Instantiate(*creepedUIPrefab, &boxController->gameObject());
            notice->SetActive(false);
            creepedUI = notice;
        }
    } else {
        DestroyIfAlive(creepedUI);
    }

    // Steps 21 and 22: the background.
    DestroyIfAlive(lBloom);
    DestroyIfAlive(cloudsVignette);
    // A level that has data but a number above the last main level gets no background: with 40 as
    // the last, 41 is left bare.
    if (!currentLvlData || !lastMain || currentLvl <= lastMain->levelNum) LevelBackground::Prepare(*this);

    // Step 23: the level select and the menus.
    LevelMenus::ChangeLevelsSortingLayer(*this, "GUI");
    for (auto& piece : intermission) Show(piece, false);
    Show(textStrawberriesFinal, false);
    LevelMenus::pushGoodLevel(*this, currentLvl);
    OkKoniecKonca = false;
    LevelMenus::HideOptions(*this);
    LevelMenus::CloseMenu(*this);

    // Step 24: the warp cut-scene. The unlock is stored even when there is no cut-scene to
    // show it, so that the switches stand from now on either way.
    if (IS_PLENAR && LevelWin::ShouldStartWarpCutscene(*this) &&
        (!LevelProgress::warpSwitchesUnlocked() || forceWarpNotUnlocked)) {
        qv::GameObject* cutscene = warpCutscenePrefab ? qv::Object::Instantiate(*warpCutscenePrefab) : nullptr;
        // Stored after the condition has been read, since storing it first would make the
        // cut-scene's own test fail. forceWarpNotUnlocked lets the scene play again although the
        // switches are unlocked.
        LevelProgress::SetWarpSwitchesUnlocked();
        auto* script = cutscene ? cutscene->GetComponent<SwitchCutsceneScript>() : nullptr;
        if (script && script->uiMask)
            for (auto* sprite : script->uiMask->GetComponentsInChildren<qv::SpriteRenderer>(true))
                sprite->SetColor(ambientColor);
    }

    // Step 25.
    SetControlsVisibility(false);
}

// ---- Frame loop ----

void GameManager::Update() {
    // The steps run in a fixed order: input first, then the timers, then the snapshot of a settled
    // turn, and the win test after them.
    if (!isInstance_) return;
    const float dt = qv::Time::deltaTime();
    // The two locks run down in tween time, so they keep pace with the animations they cover; the
    // level clock and the snapshot delay use plain frame time.
    const float tweenScale = qv::TweenManager::Current().timeScale();

    // 1. Restart shortcuts.
    const RestartInput::Asked asked = restartInput.Update(
        dt, qv::Input::Current().GetMouseButtonDown(SDL_BUTTON_RIGHT), restartInteractable());
    if (asked.undo) Restart();
    if (asked.restartAll) RestartAll();

    // 2 and 3.
    timeOnLevel += dt;
    CameraShake();

    // 4 and 5.
    LevelMenus::CheckHideOptions(*this);
    LevelMenus::CheckHideLevels(*this);
    LevelMenus::CheckHideMenu(*this);
    LevelWin::EndingExplosions(*this);

    // 6. The level's opening state.
    if (timeOnLevel > 0.2f && !savedOriginal) {
        // Taken once per level, 0.2 seconds in. restartSingle keeps one snapshot more than there
        // are towers left, and this is that extra one.
        SaveHistory();
        savedOriginal = true;
    }

    // 7. The drag tutorial of the first level.
    if (currentLvlPack == App::LevelPack::UNDEFINED && timeOnLevel > 5 && towerDragTutorialInstance &&
        !towerDragTutorialInstance->activeSelf() && IsFirstMainLevel()) {
        towerDragTutorialInstance->SetActive(true);
        if (auto* animator = towerDragTutorialInstance->GetComponentInChildren<qv::Animator>()) {
            // Plays the current state again from its beginning, so the tutorial starts with its
            // first movement when it appears.
            std::string state(animator->currentStateName());
            animator->Play(state, 0, 0);
        }
    }

    // 8. Restart lock.
    if (restartButtonLockTimer > 0) {
        // Switched off again in every locked frame, so nothing that turns the button on meanwhile
        // can end the lock early.
        SetRestartInteractable(false);
        restartButtonLockTimer -= dt * tweenScale;
        if (restartButtonLockTimer <= 0) {
            restartButtonLockTimer = 0;
            // More than 1 means that a second tower has been handed out. After a win tintShown
            // keeps the button off for good in this level.
            if (firstLockedButton > 1 && !tintShown && canDoActions) SetRestartInteractable(true);
        }
    }

    // 9. Pick lock.
    if (buildTowerButtonLockTime > 0) buildTowerButtonLockTime = std::max(0.0f, buildTowerButtonLockTime - dt * tweenScale);

    // 10. The snapshot of a settled turn.
    if (timeToSave > 0) {
        // restartSingle sets this delay to 0, which is how an undone turn is kept from being
        // stored.
        timeToSave -= dt;
        if (timeToSave <= 0) {
            timeToSave = 0;
            SaveHistory();
        }
    }

    // 11.
    WinTest();

    // A resumed level's towers are built again.
    levelResume.Step(*this);
}

// Compares numbers alone, so the caller checks separately that no pack is being played. Without an
// app or any normal level the answer is false.
bool GameManager::IsFirstMainLevel() const {
    App* app = App::Inst();
    LevelList* mainLevels = app ? app->mainLevels() : nullptr;
    if (!mainLevels || mainLevels->GetNormalLevels().empty()) return false;
    return currentLvl == mainLevels->GetNormalLevels().front()->levelNum;
}

// Pushes the camera along one diagonal, with a random sign each frame, and lets the push shrink.
void GameManager::CameraShake() {
    qv::Camera* camera = qv::Camera::main();
    // The shake moves the camera about the point its fit rests it on.
    qv::Vec2 rest{0, 0};
    if (camera) {
        if (auto* fit = camera->gameObject().GetComponent<CameraFit>()) rest = fit->RestPosition();
    }
    if (shakePower > 0.01f) {
        // The factor applies per frame, not per second. A power of 0.08 moves the camera by 0.052,
        // 0.034, 0.022, 0.014 and 0.009, and the sixth frame is at rest because 0.009 is below
        // 0.01.
        shakePower *= 0.65f;
        const float sigma = qv::Random::value() < 0.5f ? -1.0f : 1.0f;
        if (camera) {
            qv::Vec3 p = camera->transform().position();
            camera->transform().SetPosition({rest.x + sigma * shakePower, rest.y + sigma * shakePower, p.z});
        }
    } else {
        // The camera is set to its rest point in every quiet frame, so another movement of its x
        // or y would not last. Its depth is kept.
        shakePower = 0;
        if (camera) {
            qv::Vec3 p = camera->transform().position();
            camera->transform().SetPosition({rest.x, rest.y, p.z});
        }
    }
}

void GameManager::WinTest() {
    // Without houses a scene can be won through house-building goals alone; a menu scene therefore
    // stops here.
    if (qv::GameObject::FindGameObjectsWithTag("House").empty() && !WinConditionIsHouses) return;
    allPowered = true;
    if (!preparedScene) return;
    if (WinConditionIsHouses) {
        // Uses the result of the frame before, so a house-building win counts one frame after the
        // goals came true. The tower count must also match: with allTowers at 5, four towers do
        // not win even if the goals are met.
        allPowered = allPoweredSetNextFrame;
        allPoweredSetNextFrame = checkedHousesAndCameTrue && lvlmanager &&
                                 static_cast<int>(buildTowers.size()) == lvlmanager->allTowers;
    } else {
        for (const auto& house : houses) {
            if (!house) continue; // a destroyed house is no longer one
            // A warp switch standing among the houses needs no power for the win.
            if (house->GetComponent<WarpSwitch>()) continue;
            HouseScript* script = house->GetComponent<HouseScript>();
            if (!script || !script->powered) {
                allPowered = false;
                break;
            }
        }
    }
    if (!allPowered) {
        timer = 0;
        return;
    }
    if (!tintShown) {
        // The win is handled once: from here no drag, no undo and no restart.
        tintShown = true;
        // Together with tintShown this shuts out undo, restart and new towers; PrepareScene resets
        // both for the next level.
        canDoActions = false;
        levelResume.LevelWon();
        SetRestartInteractable(false);
    }
    // Called again in each frame while the win holds, unlike the block above, which runs once.
    LevelWin::WinSequence(*this);
}

// ---- Towers ----

void GameManager::TowerBuild(EventTriggerProxy* button, qv::GameObject& tower, Tile& tile) {
    // Recorded before the turn starts, since restartSingle and the house-building win both count
    // towers by this list.
    buildTowers.emplace_back(qv::Ref<EventTriggerProxy>(button), qv::Ref<qv::GameObject>(&tower));
    levelResume.TowerBuilt(tile);
    // One Apply per tower matches one Undo in restartSingle; leaving either out would put the
    // model and the list out of step.
    if (tileset && tileset->model) {
        // The model plays the placement the move command checked; a refusal here means the
        // scene let a tower down that the rules do not allow.
        const rules::Turn& turn = tileset->model->Apply({tile.x, tile.y});
        if (turn.check)
            qv::Log::Error("The board refuses the tower built on " + tile.ToString() + ": " + turn.check.Reason());
    }
    // Asked before Build and again after it: a warp seen at either time means that no turn starts
    // for this tower.
    const bool warp = tile.HasWarp();
    const float d = tile.Build(tower);
    ScreenShake(0.08f);
    // With d at 0.5 the turn starts after 0.7 seconds and the lock lasts about 0.767, as
    // setLockRestartFor adds the rounding a second time. Undo thus opens shortly after the turn
    // has begun.
    setLockRestartFor(d + 0.2f + kLockRounding);
    if (!warp && !tile.HasWarp()) turns.Start(*this, d + 0.2f);
    // A tower built again from a resumed history was counted when the player built it.
    if (!levelResume.replaying()) {
        LevelProgress::OnTowerBuild();
        if (LevelProgress::TowersBuild() >= 100) LevelProgress::UnlockBuilderAchievement();
    }
    UpdateControlsTip(false);
}

void GameManager::ReturnTower() {
    if (boxController) boxController->ReturnTower();
}

// Replaces the current power instead of adding to it, so several shakes in one frame do not build
// up.
void GameManager::ScreenShake(float amount) { shakePower = amount * ReducedFlashing::ShakeScale(); }

// A lock can be lengthened here but not shortened: with 0.5 seconds left, a call with 0 changes
// nothing. The pick lock is raised to at least the same length, so no tower can be picked while
// undo is locked.
void GameManager::setLockRestartFor(float time) {
    restartButtonLockTimer = std::max(restartButtonLockTimer, time + kLockRounding);
    SetRestartInteractable(false);
    buildTowerButtonLockTime = std::max(restartButtonLockTimer, buildTowerButtonLockTime);
}

void GameManager::spawnExplosion(qv::Transform& target, bool reverse) {
    if (!bombExplosionPrefab) return;
    qv::GameObject* made = qv::Object::Instantiate(*bombExplosionPrefab, &gameObject(), target.position());
    if (auto* animator = made->GetComponentInChildren<qv::Animator>()) animator->SetBool("reverse", reverse);
}

// Chooses the tip for a held or a hidden tower and gives the image the sprite's own size. A name
// that is not in the atlas clears the picture and leaves the size alone.
void GameManager::UpdateControlsTip(bool isTowerPicked) {
    if (!displayedControls) return;
    auto* image = displayedControls->GetComponentInChildren<qv::UiImage>(true);
    if (!image) return;
    App* app = App::Inst();
    AppBuild* build = app ? app->currentBuild : nullptr;
    if (!build) return;
    const std::string& name = isTowerPicked ? build->towerPickedControls : build->towerHiddenControls;
    const qv::Sprite* sprite = qv::SpriteAtlas::Current().Find(name);
    image->SetSprite(sprite);
    if (sprite)
        if (auto* rect = image->gameObject().GetComponent<qv::RectTransform>())
            rect->sizeDelta = {static_cast<float>(sprite->rect.width), static_cast<float>(sprite->rect.height)};
}

// The build's setting can hold back showing, while hiding goes through regardless.
void GameManager::SetControlsVisibility(bool show) {
    if (!displayedControls) return;
    App* app = App::Inst();
    AppBuild* build = app ? app->currentBuild : nullptr;
    // Android TV detection comes with the start-up work; until then no device is one.
    if (show && build && build->androidTVOnly) return;
    displayedControls->SetActive(show);
}

void GameManager::DestroyTutorialGhost() { DestroyIfAlive(towerDragTutorialInstance); }

// Makes a new tint object on each call; its script runs the fade after the delay.
void GameManager::showWhiteTint(bool fadeIn, float delay) {
    if (!tint) return;
    qv::GameObject* made = qv::Object::Instantiate(*tint);
    if (auto* fade = made->GetComponent<FullScreenTintScript>()) {
        if (fadeIn) fade->fadeIn(delay);
        else fade->fadeOut(delay);
    }
}

// Stops at the first tile that has power and is not blocked. Without a board there is none.
bool GameManager::anyPlaceableTiles() {
    if (!tileset) return false;
    for (int y = 0; y < Tileset::MAP_HEIGHT; ++y)
        for (int x = 0; x < Tileset::MAP_WIDTH; ++x)
            if (Tile* tile = tileset->GetTileAt(x, y, true))
                if (tile->powerLvl != 0 && !tile->IsBlocked()) return true;
    return false;
}

// Moves the tray on by one tower and counts it. A won level hands out no more.
void GameManager::UnlockNextTower(bool instant) {
    if (tintShown) return;
    // The half second keeps the first tower, handed out during preparation, from lighting the
    // flare. With allTowers at 3 the flare shows on the fourth request, when firstLockedButton
    // already is 3, or earlier if no tile is free. The tile scan comes last because it may cover
    // the whole board.
    if (timeOnLevel > 0.5f &&
        ((lvlmanager && firstLockedButton >= lvlmanager->allTowers) || !anyPlaceableTiles()))
        Show(restartFlareFx, true);
    if (boxController) boxController->NextTower(instant);
    ++towersHandedOut_;
    // Capped, while towersHandedOut_ counts on; undo therefore works this value out again from the
    // full count instead of subtracting 1.
    firstLockedButton = std::min(firstLockedButton + 1, MAX_UNLOCKED_BUTTONS);
    setLockRestartFor(0);
}

// Steps the tray back but leaves towersHandedOut_ to the caller, which must lower it. With
// allTowers at 3 and firstLockedButton at 4, 4 - 1 <= 3 hides the flare.
void GameManager::LockCurrentTower() {
    if (lvlmanager && firstLockedButton - 1 <= lvlmanager->allTowers) Show(restartFlareFx, false);
    if (boxController) boxController->PrevTower();
}

// Collects the power of each standing tower that gathers any and has it compared with the goals.
// It must run again after every change to buildTowers, because WinTest reads the stored answer and
// not the towers.
void GameManager::UpdateHousesBuiltStatus() {
    if (!lvlmanager || !lvlmanager->isHouseBuildingLevel) return;
    for (const auto& pair : buildTowers) {
        if (!pair.tower) continue;
        if (auto* ts = pair.tower->GetComponent<TowerScript>())
            if (ts->collectingPower) houseStates.push_back(ts->collectedPower);
    }
    checkedHousesAndCameTrue = HouseGoals::UpdateGoalStatus(*this, houseStates);
    // The list is a member used as scratch space, so it is emptied to keep this check's values out
    // of the next one.
    houseStates.clear();
}

// Called on the surviving manager when a duplicate wakes: the held tower goes back and the button
// is locked.
void GameManager::Reset() {
    if (towerspawner) towerspawner->Reset(nullptr);
    if (towerButton) {
        towerButton->ReturnTower();
        towerButton->Lock();
    }
}

// Stops the win test and the player's actions before the scene goes. The resume gets the same call
// as after a win.
void GameManager::LeaveLevel() {
    canDoActions = false;
    preparedScene = false;
    levelResume.LevelWon();
    SetRestartInteractable(false);
}

void GameManager::SetRestartInteractable(bool interactable) {
    if (restartButton) restartButton->SetInteractable(interactable);
}

// Without a button this reads as off, which also satisfies the double Escape condition.
bool GameManager::restartInteractable() const { return restartButton && restartButton->interactable(); }

// ---- History ----

void GameManager::SaveHistory() {
    // Logs the number of snapshots before the new one is added.
    qv::Log::Info("SaveHistory " + std::to_string(history.size()));
    history.Save(tileset.get(), houses);
}

// ---- Undo and restart ----

void GameManager::restartSingle() {
    // Undoes the last tower. A tower still held goes back first, then the running turn is stopped,
    // the effects are reverted, and the tray, the model and the history each step back by one.
    if (towerspawner) towerspawner->ReturnTower();
    if (buildTowers.empty()) {
        if (boxController) boxController->ReturnTower();
        return;
    }
    restartUsed = true;
    // Added and not raised to a maximum, so quick undos pile up: three of them 0.1 seconds apart
    // leave 0.46 seconds, starting from no lock and at normal tween speed.
    buildTowerButtonLockTime += 0.22f;
    if (tileset) tileset->ToggleRocks(1.0f / 15.0f);
    // Stopped before anything is reverted, or the running turn could go on changing the board that
    // is being put back.
    turns.Stop(*this);
    // A turn stopped before it settled takes no snapshot afterwards.
    timeToSave = 0;
    if (tileset && lvlmanager) {
        const int wx = static_cast<int>(std::trunc(lvlmanager->windDirection.x));
        const int wy = static_cast<int>(std::trunc(lvlmanager->windDirection.y));
        // The shift goes against the wind: a wind of (1, 0) moves resources by (-1, 0).
        if (wx != 0 || wy != 0) tileset->ShiftResources(-wx, -wy, true);
    }
    // Only a turn that was played is reverted: a tower whose turn had not come yet (or a tower
    // on a warp) has nothing for the subscribers to take back, and the tray moved on only for
    // towers it was asked to hand out after.
    const int built = static_cast<int>(buildTowers.size());
    // With three towers built and turnId at 2, the third turn has not come and there is nothing to
    // revert; at 3 it is undone. The count is taken before the tower leaves the list.
    if (turnId >= built) UndoTurn();
    // With three built and four handed out, the tray steps back by one. With three handed out, the
    // next tower had not been given yet and the tray stays.
    if (towersHandedOut_ > built) {
        LockCurrentTower();
        --towersHandedOut_;
    }
    // Copied before the pop, because the button and the tower are still needed to return it below.
    ButtonTowerPair last = buildTowers.back();
    buildTowers.pop_back();
    levelResume.TowerUndone();
    if (tileset && tileset->model) {
        // The board takes back what the undone turn moved and cleared, from the model.
        auto undone = std::make_unique<rules::Turn>();
        // The model fills in the events of the turn it undoes, and the board plays those back; if
        // it has nothing to undo, the tiles are left alone.
        if (tileset->model->Undo(undone.get())) tileset->TakeBackTurn(undone->events);
    }
    if (towerspawner && last.button && last.tower) towerspawner->ReturnTower(*last.button, *last.tower);
    firstLockedButton = std::min(towersHandedOut_, MAX_UNLOCKED_BUTTONS);

    // The histories keep the opening state and one state per remaining settled tower.
    const bool kept = history.KeepFirst(buildTowers.size() + 1);
    qv::Log::Info("UndoHistory " + std::to_string(history.size()));
    if (kept)
        history.Restore(tileset.get(), houses);
    else
        qv::Log::Error("UndoHistory: no snapshot of the state to go back to");

    if (buildTowers.empty()) SetRestartInteractable(false);
}

// Undoes one tower on request. A level with the creep interface allows no undo, and a running lock
// turns the request down instead of delaying it. The goals are checked again because a tower has
// gone.
void GameManager::Restart() {
    if (!canDoActions || restartButtonLockTimer > 0 || (lvlmanager && lvlmanager->creepInterface)) return;
    LevelSounds::PlayButtonClick();
    restartSingle();
    UpdateHousesBuiltStatus();
}

// Returns true as soon as the undoing starts, not when it has finished. With no tower built, the
// result tells whether a held tower was put back.
bool GameManager::RestartAll() {
    if (!canDoActions || restartButtonLockTimer > 0 || (lvlmanager && lvlmanager->creepInterface)) return false;
    // Counted before the held tower is returned, so the test below speaks of towers already built.
    const size_t n = buildTowers.size();
    const bool returned = towerspawner ? towerspawner->ReturnTower() : false;
    if (n == 0) return returned;
    StartRoutine(restartCoo());
    SetRestartInteractable(false);
    restartUsed = true;
    UpdateHousesBuiltStatus();
    return true;
}

// Each pass removes one tower from the list, so the loop ends. The pause spaces the undos: five
// towers take 0.4 seconds from the first to the last.
qv::Routine GameManager::restartCoo() {
    while (!buildTowers.empty()) {
        restartSingle();
        co_await qv::Wait{0.1};
    }
}

// Notes just the hold; Update reads the outcome from restartInput and starts the undo there. The
// button's state goes along, so a hold on a disabled button can be told apart.
void GameManager::checkHoldRestart() { restartInput.Hold(restartInteractable()); }

void GameManager::checkUpRestart() { restartInput.Release(); }
