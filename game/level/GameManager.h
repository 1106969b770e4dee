#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/content/TemplateRef.h"

namespace qv {
class Transform;
}
class LVLsettings;
class SnowEffectController;

// The level controller. This holds only what the board reads of it: its class-wide instance,
// the templates and sprites it keeps for the board, the spread timings, the level clock, the
// current level's settings and number, the restart lock, and the screen shake and explosion
// calls. The rest of the controller (turns, history, win) is filled by the level-controller work.
class GameManager : public qv::Component {
public:
    // The single level controller; none until one is created, and none again once destroyed.
    static qv::Ref<GameManager> instance;

    // Spread time of a player's tower over fewer than 5 tiles, and over 5 or more.
    float delayPowerFx = 0.6f;
    float delayPowerLargeFx = 1.2f;
    // Seconds since the current level started.
    float timeOnLevel = 0;
    qv::Ref<LVLsettings> lvlmanager;
    // Level number of the current main-campaign level.
    int currentLvl = 0;
    // Picking, undoing and restarting are locked while this runs (seconds).
    float restartButtonLockTimer = 0;

    // Resource looks: plain tiles, and under houses by the house's size.
    TemplateRef CrystalPrefab, WaterPrefab;
    TemplateRef CrystalSpreadPrefab, CrystalSpread0Prefab, CrystalSpread1Prefab, CrystalSpread2Prefab;
    TemplateRef WaterSpreadPrefab, WaterSpread0Prefab, WaterSpread1Prefab, WaterSpread2Prefab;
    TemplateRef towerCreepPrefab;
    TemplateRef powerUpFlashEffect, waterUpFlashEffect;
    TemplateRef explosionPrefab;
    TemplateRef edgeTeleportersPrefab;
    TemplateRef bubbleSmile, bubbleCreep;
    // Marker sprites of the houses' needs, by sprite name.
    std::string powerOff = "marker_power_off", powerOn = "marker_power_on";
    std::string waterOff = "marker_water_off", waterOn = "marker_water_on";
    qv::Ref<SnowEffectController> snowEffectController;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Takes the settings of the level now loaded (the object tagged "LVLmanager") and restarts
    // the level clock: the part of preparing a level that the board depends on.
    void TakeLevelSettings();
    // Locks picking, undoing and restarting for at least `seconds`, rounded up by 1/30 s.
    void setLockRestartFor(float seconds);
    // Placeholder: filled by the screen-effects work.
    void ScreenShake(float strength);
    // An explosion at `at`, played backwards when `reverse` (a blast undone).
    void spawnExplosion(qv::Transform& at, bool reverse);
};
