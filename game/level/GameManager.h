#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EngineWide.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/content/App.h"
#include "game/content/TemplateRef.h"
#include "game/level/LevelResume.h"
#include "game/level/RestartInput.h"
#include "game/level/TurnHistory.h"
#include "game/level/TurnLoop.h"
#include "game/level/TurnSubscribers.h"

namespace qv {
class Button;
class GameObject;
class Scene;
class SpriteRenderer;
class Transform;
enum class LoadSceneMode;
struct Sprite;
}
class BoxController;
class EventTriggerProxy;
class LevelData;
class LVLsettings;
class houseBuildingManager;
class SnowEffectController;
class Tile;
class Tileset;
class TowerSpawnerPro;

// The level controller: one for the whole program, created with the first scene and kept across
// scene loads. It prepares each level when its scene has loaded, runs the frame loop (timers,
// locks, camera shake, restart shortcuts, the win test), records the towers the player builds,
// starts the turn that follows each one, keeps the board's history and undoes turns. Jobs of
// their own go to parts: the turn routine and its dispatch (TurnLoop, with the turn protocol's
// lists, TurnSubscribers), the history for undo
// (TurnHistory), the restart input (RestartInput), the level's background (LevelBackground)
// beside the other presentation parts (LevelSplash, LevelMenus, LevelWin), and the board's rules
// to the board model the board component holds (Tileset::model, played through PlaceTower).
class GameManager : public qv::Component {
public:
    // ---- Class-wide state ----
    // Edition flag: warp switches, warp marks of the level select and the warp finale.
    static bool IS_PLENAR;
    // The rest is class-wide within one engine: each engine starts from these values and
    // nothing of them outlives it.
    // The running platform; taken from the engine when the controller is created.
    static qv::EngineWide<bool> IS_ANDROID;
    static qv::EngineWide<bool> IS_IOS;
    static qv::EngineWide<bool> IS_MOBILE;
    // False from a win until the next level is prepared: no drag, no undo, no restart.
    static qv::EngineWide<bool> canDoActions;
    static qv::EngineWide<int32_t> languageChosen;
    static qv::EngineWide<int32_t> levelSelectPage;
    // Current camera-shake amplitude, world units.
    static qv::EngineWide<float> shakePower;
    // The live controller; none until one is created, and none again once it is destroyed.
    static qv::Ref<GameManager> instance;
    // The current level's parent object for built towers.
    static qv::EngineWide<qv::Ref<qv::GameObject>> towersContainer;
    static qv::EngineWide<int32_t> strawberryGot, warpGot, easterGot;

    // The record of one built tower: the tray button it came from and the tower object.
    struct ButtonTowerPair {
        ButtonTowerPair(qv::Ref<EventTriggerProxy> button, qv::Ref<qv::GameObject> tower)
            : button(button), tower(tower) {}
        qv::Ref<EventTriggerProxy> button;
        qv::Ref<qv::GameObject> tower;
    };

    // Turn protocol: a subscriber's handlers, called with the turn's number.
    using OnNextTurn = TurnSubscribers::Handler;
    using OnUndoTurn = TurnSubscribers::Handler;

    // Board snapshot (the tiles' power levels) and house snapshot (the houses' units).
    using BoardSnapshot = TurnHistory::BoardSnapshot;
    using HouseSnapshot = TurnHistory::HouseSnapshot;

    // ---- Level identity ----
    int32_t currentLvl = 0;
    int32_t currentSpecialLvl = 0;
    LevelData* currentLvlData = nullptr;
    App::LevelPack currentLvlPack = App::LevelPack::UNDEFINED;
    bool warpzone = false;
    bool onWinterStage = false;
    qv::Ref<LVLsettings> lvlmanager;
    qv::Ref<Tileset> tileset;
    std::vector<qv::Ref<qv::GameObject>> houses;
    bool WinConditionIsHouses = false;

    // ---- Tower bookkeeping ----
    std::vector<ButtonTowerPair> buildTowers;
    // Towers the tray has handed out in this level; never above MAX_UNLOCKED_BUTTONS.
    int32_t firstLockedButton = 0;
    static constexpr int32_t MAX_UNLOCKED_BUTTONS = 6;
    // The turn that follows each build and its undo; the turn's number by its own name.
    TurnLoop turns;
    int32_t& turnId = turns.turnId;

    // ---- Timers and locks, seconds ----
    // Kept in double: a float summing 1/60 s frames drifts by a large part of a second in an hour.
    double timeOnLevel = 0;
    float restartButtonLockTimer = 0;
    float buildTowerButtonLockTime = 0;
    float timeToSave = 0;
    float timer = 0;
    float powerUpTimeForSceneChange = 0;
    float timerExplode = 0.2f;
    float timeExplode = 0.25f;

    // ---- Flags ----
    bool tintShown = false;
    bool preparedScene = false;
    bool cameFromStart = true;
    bool playedWin = false;
    bool allPowered = false;
    bool allPoweredSetNextFrame = false;
    bool checkedHousesAndCameTrue = false;
    bool restartUsed = false;
    bool savedOriginal = false;
    bool rightClick = false;
    bool quitting = false;
    bool canHideOptions = true;
    bool OkKoniecKonca = false;
    bool OPENlastLEVEL = false;
    bool forceWarpNotUnlocked = false;

    // ---- Other state ----
    std::vector<int32_t> houseStates;
    int32_t ratePromptCountdown = 10;
    App::LevelPack lastSelectedLevelPack = App::LevelPack::UNDEFINED;
    qv::Color ambientColor = qv::Color::white();
    // The running turn routine, or none.
    qv::RoutineHandle& nextTurnRoutine = turns.routine;
    // The restart button's hold and the right click, and its two fields by their own names.
    RestartInput restartInput;
    bool& restartDown = restartInput.restartDown;
    float& restartTouchTime = restartInput.restartTouchTime;
    // The history for undo, and its two lists by their own names.
    TurnHistory history;
    std::vector<BoardSnapshot>& backHistory = history.backHistory;
    std::vector<HouseSnapshot>& houseHistory = history.houseHistory;
    // The level's moves kept in the data folder, so that a level left half-played resumes.
    LevelResume levelResume;
    TurnSubscribers& onNextTurn = turns.onNextTurn;
    TurnSubscribers& onUndoTurn = turns.onUndoTurn;
    qv::Ref<qv::GameObject> towerDragTutorialInstance;
    qv::Ref<qv::GameObject> creepedUI;
    qv::Ref<qv::GameObject> lBloom;
    qv::Ref<qv::GameObject> cloudsVignette;
    // The drag controller on the same scene object.
    qv::Ref<TowerSpawnerPro> towerspawner;

    // ---- Set on the controller's scene object ----
    qv::Ref<BoxController> boxController;
    qv::Ref<EventTriggerProxy> towerButton;
    qv::Ref<qv::Button> restartButton;
    qv::Ref<qv::GameObject> restartFlareFx;
    qv::Ref<qv::GameObject> exitBtn;
    qv::Ref<qv::GameObject> MenuBtnHolder;
    qv::Ref<qv::GameObject> displayedControls;
    qv::Ref<qv::GameObject> towerDragTutorialContainer;
    qv::Ref<SnowEffectController> snowEffectController;
    qv::Ref<qv::SpriteRenderer> ground;
    std::vector<const qv::Sprite*> grounds;
    std::vector<TemplateRef> blooms;
    std::vector<TemplateRef> vignettes;
    TemplateRef tint;
    TemplateRef splash;
    qv::Ref<qv::GameObject> spaceBaby;
    qv::Ref<qv::SpriteRenderer> spaceBabyOverlay;
    qv::Ref<qv::GameObject> endingAnimOverlay;
    std::array<qv::Ref<qv::GameObject>, 5> intermission{};
    qv::Ref<qv::GameObject> textStrawberriesFinal;
    qv::Ref<qv::GameObject> warpdoneanim;
    // The goal panel of house-building levels.
    qv::Ref<houseBuildingManager> _houseBuildingManager;
    qv::Ref<qv::GameObject> leftPanel;
    TemplateRef warpCutscenePrefab;
    TemplateRef creepedUIPrefab;
    TemplateRef bombExplosionPrefab;
    // The board's older name of the bomb explosion template.
    TemplateRef& explosionPrefab = bombExplosionPrefab;
    // The level select's page-left button: levels are prepared only when the level-select
    // screen is part of the controller's scene.
    qv::Ref<qv::GameObject> changePageLeft;

    // ---- Held for the board ----
    // Spread time of a player's tower over fewer than 5 tiles, and over 5 or more.
    float delayPowerFx = 0.6f;
    float delayPowerLargeFx = 1.2f;
    TemplateRef CrystalPrefab, WaterPrefab;
    TemplateRef CrystalSpreadPrefab, CrystalSpread0Prefab, CrystalSpread1Prefab, CrystalSpread2Prefab;
    TemplateRef WaterSpreadPrefab, WaterSpread0Prefab, WaterSpread1Prefab, WaterSpread2Prefab;
    TemplateRef towerCreepPrefab;
    TemplateRef powerUpFlashEffect, waterUpFlashEffect;
    TemplateRef edgeTeleportersPrefab;
    TemplateRef bubbleSmile, bubbleCreep;
    TemplateRef iconDoneWarp;
    // Marker sprites of the houses' needs, by sprite name.
    std::string powerOff = "marker_power_off", powerOn = "marker_power_on";
    std::string waterOff = "marker_water_off", waterOn = "marker_water_on";

    GameManager() = default;
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Level controller core ----
    // Prepares the scene that has just loaded (also once at first activation).
    void PrepareScene(qv::Scene& scene, qv::LoadSceneMode mode);
    // Takes the settings of the level now loaded (the object tagged "LVLmanager") and restarts
    // the level clock; the part of preparing a level that a bare board needs.
    void TakeLevelSettings();
    // Records and builds a tower dropped on `tile`, and starts its turn.
    void TowerBuild(EventTriggerProxy* button, qv::GameObject& tower, Tile& tile);
    // The level is left by another road than its win (the final level's secret ending): no more
    // towers, undo or restart, no win sequence, and no turn history kept for a later start.
    void LeaveLevel();
    // A dragged tower went back: the tray offers it again.
    void ReturnTower();
    void ScreenShake(float amount);
    // Locks restart and picking for at least `time`, rounded up by 1/30 s.
    void setLockRestartFor(float time);
    // The bomb explosion at `target`, played backwards when `reverse`.
    void spawnExplosion(qv::Transform& target, bool reverse);
    void UpdateControlsTip(bool isTowerPicked);
    void SetControlsVisibility(bool show);
    void DestroyTutorialGhost();
    void showWhiteTint(bool fadeIn, float delay);
    // Whether some tile is still powered and not blocked.
    bool anyPlaceableTiles();
    // The tray hands out the next tower.
    void UnlockNextTower(bool instant);
    // The tray steps back one box (a turn undone).
    void LockCurrentTower();
    // House-building levels: checks the goals against the collecting towers.
    void UpdateHousesBuiltStatus();
    // A second controller is being discarded: drop the drag and lock the pick button.
    void Reset();
    void QuitApplication();

    // ---- Turns, history and undo ----
    // The turn loop's operations by their own names: the turn routine (waits `delay`, plays
    // the turn, waits for the announced delays, hands out the next tower), a turn played and
    // undone, and the subscriber order.
    qv::Routine NextTurnCoo(float delay) { return turns.Run(*this, delay); }
    void NextTurn() { turns.Next(); }
    void UndoTurn() { turns.Undo(); }
    std::vector<TurnSubscribers::Subscriber> SortDelegates(const TurnSubscribers& list) const {
        return TurnLoop::Sorted(list);
    }
    void SaveHistory();
    // Undoes the last turn, no checks.
    void restartSingle();
    // One undo from the player, when allowed.
    void Restart();
    // Undoes every turn, when allowed; false when refused or there was nothing to return.
    bool RestartAll();
    qv::Routine restartCoo();
    // The restart button was pressed / released.
    void checkHoldRestart();
    void checkUpRestart();

    // Whether the restart button can be used now.
    bool restartInteractable() const;
    // The rating countdown a phone starts with, from the towers used to win each main level
    // (negative or missing: never won).
    static int32_t RatePromptCountdownFor(const std::vector<int32_t>& towersUsedToWin);

private:
    void FirstActivation();
    void SetRestartInteractable(bool interactable);
    void CameraShake();
    void WinTest();
    bool IsFirstMainLevel() const;
    static float RoundedLock() { return 1.0f / 30.0f; }

    bool isInstance_ = false;
    bool firstActivationDone_ = false;
    bool tutorialListenerAdded_ = false;
    // Towers the tray has been asked to hand out in this level, without the cap of
    // firstLockedButton; undo steps the tray back only for those.
    int32_t towersHandedOut_ = 0;
    int sceneLoadedHandler_ = 0;
};
