/*
 * Connects the names used in content files to the members of the level controller and its
 * companion components. Register gives the registry a type name for each component and, where the
 * component has fields to fill, a reader. Such a reader receives the component and a FieldReader
 * and copies one named field after another into it. The controller's long list has its own
 * function, while the smaller components use lambdas beside their names. No state is kept here;
 * the results live in the components.
 */
#include "game/level/LevelComponents.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/board/SnowEffectController.h"
#include "game/controls/BoxController.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/level/FullRestart.h"
#include "game/level/GameManager.h"
#include "game/level/HouseBuildingManager.h"
#include "game/level/HouseGoalScript.h"
#include "game/level/Hint.h"
#include "game/level/SwitchCutsceneScript.h"
#include "game/level/WarpZoneDoneAnimScript.h"
#include "engine/ui/Text.h"

namespace {

// Because this reader takes the place of the board's entry for the same type name, it has to read
// the board's fields as well as the controller's own. A field left out here would not be filled by
// the other reader. The strings are the keys in content, so renaming a member does not require
// changing its string.
void ReadGameManager(GameManager& c, qv::FieldReader& f) {
    // What the board reads of the controller.
    f.Read("delayPowerFx", c.delayPowerFx);
    f.Read("delayPowerLargeFx", c.delayPowerLargeFx);
    f.ReadTemplate("CrystalPrefab", c.CrystalPrefab);
    f.ReadTemplate("WaterPrefab", c.WaterPrefab);
    f.ReadTemplate("CrystalSpreadPrefab", c.CrystalSpreadPrefab);
    f.ReadTemplate("CrystalSpread0Prefab", c.CrystalSpread0Prefab);
    f.ReadTemplate("CrystalSpread1Prefab", c.CrystalSpread1Prefab);
    f.ReadTemplate("CrystalSpread2Prefab", c.CrystalSpread2Prefab);
    f.ReadTemplate("WaterSpreadPrefab", c.WaterSpreadPrefab);
    f.ReadTemplate("WaterSpread0Prefab", c.WaterSpread0Prefab);
    f.ReadTemplate("WaterSpread1Prefab", c.WaterSpread1Prefab);
    f.ReadTemplate("WaterSpread2Prefab", c.WaterSpread2Prefab);
    f.ReadTemplate("towerCreepPrefab", c.towerCreepPrefab);
    f.ReadTemplate("powerUpFlashEffect", c.powerUpFlashEffect);
    f.ReadTemplate("waterUpFlashEffect", c.waterUpFlashEffect);
    // Two content names fill the same member. The order matters: bombExplosionPrefab is read
    // second, so when content gives both names, its template is the one that stays.
    f.ReadTemplate("explosionPrefab", c.bombExplosionPrefab);
    f.ReadTemplate("bombExplosionPrefab", c.bombExplosionPrefab);
    f.ReadTemplate("edgeTeleportersPrefab", c.edgeTeleportersPrefab);
    f.ReadTemplate("bubbleSmile", c.bubbleSmile);
    f.ReadTemplate("bubbleCreep", c.bubbleCreep);
    f.ReadTemplate("iconDoneWarp", c.iconDoneWarp);
    f.Read("powerOff", c.powerOff);
    f.Read("powerOn", c.powerOn);
    f.Read("waterOff", c.waterOff);
    f.Read("waterOn", c.waterOn);

    // The controller's own scene pieces.
    f.Read("OPENlastLEVEL", c.OPENlastLEVEL);
    f.Read("forceWarpNotUnlocked", c.forceWarpNotUnlocked);
    f.ReadComponentRef("boxController", c.boxController);
    f.ReadComponentRef("towerButton", c.towerButton);
    f.ReadComponentRef("restartButton", c.restartButton);
    f.ReadObjectRef("restartFlareFx", c.restartFlareFx);
    f.ReadObjectRef("exitBtn", c.exitBtn);
    f.ReadObjectRef("MenuBtnHolder", c.MenuBtnHolder);
    f.ReadObjectRef("displayedControls", c.displayedControls);
    f.ReadObjectRef("towerDragTutorialContainer", c.towerDragTutorialContainer);
    f.ReadComponentRef("snowEffectController", c.snowEffectController);
    f.ReadComponentRef("ground", c.ground);
    // The resize must come before the loop, because the loop takes its bound from the size and
    // would read nothing from an empty list. With five entries the keys run from ground0 to
    // ground4; they are separate from the plain "ground" key above, which fills a component
    // reference.
    c.grounds.resize(5, nullptr);
    for (size_t i = 0; i < c.grounds.size(); ++i) f.ReadAsset("ground" + std::to_string(i), c.grounds[i]);
    f.ReadTemplate("blooms", c.blooms);
    f.ReadTemplate("vignettes", c.vignettes);
    f.ReadTemplate("tint", c.tint);
    f.ReadTemplate("splash", c.splash);
    f.ReadObjectRef("spaceBaby", c.spaceBaby);
    f.ReadComponentRef("spaceBabyOverlay", c.spaceBabyOverlay);
    f.ReadObjectRef("endingAnimOverlay", c.endingAnimOverlay);
    // The bound is the container's own size, which is not set here, so the number of pictures is
    // decided where the controller declares it. Index 0 reads intermission0, index 1 reads
    // intermission1, and so on.
    for (size_t i = 0; i < c.intermission.size(); ++i)
        f.ReadObjectRef("intermission" + std::to_string(i), c.intermission[i]);
    f.ReadObjectRef("textStrawberriesFinal", c.textStrawberriesFinal);
    f.ReadObjectRef("warpdoneanim", c.warpdoneanim);
    f.ReadComponentRef("_houseBuildingManager", c._houseBuildingManager);
    f.ReadObjectRef("leftPanel", c.leftPanel);
    f.ReadTemplate("warpCutscenePrefab", c.warpCutscenePrefab);
    f.ReadTemplate("creepedUIPrefab", c.creepedUIPrefab);
    // Kept as an object reference here, while LevelSelectMenu reads a field of the same name as a
    // component reference; the two members are filled independently.
    f.ReadObjectRef("changePageLeft", c.changePageLeft);
}

} // namespace

void LevelComponents::Register(qv::ComponentRegistry& r) {
    r.Register<GameManager>("GameManager", ReadGameManager);
    // Registered without a reader, so content can name this component but no field of it is filled
    // from here.
    r.Register<WarpZoneDoneAnimScript>("WarpZoneDoneAnimScript");
    r.Register<SwitchCutsceneScript>("SwitchCutsceneScript", [](SwitchCutsceneScript& c, qv::FieldReader& f) {
        f.ReadObjectRef("tilesets", c.tilesets);
        f.ReadObjectRef("director", c.director);
        f.ReadObjectRef("uiMask", c.uiMask);
        f.Read("shouldStartCutscene", c.shouldStartCutscene);
    });
    // The registered name starts with a small h, like the class, and content has to use that
    // spelling. The controller refers to this component through _houseBuildingManager, and the
    // component holds its goals in houseGoals.
    r.Register<houseBuildingManager>("houseBuildingManager", [](houseBuildingManager& c, qv::FieldReader& f) {
        f.ReadComponentRef("houseGoals", c.houseGoals);
    });
    r.Register<HouseGoalScript>("HouseGoalScript", [](HouseGoalScript& c, qv::FieldReader& f) {
        f.ReadObjectRef("house1Sprite", c.house1Sprite);
        f.ReadObjectRef("house2Sprite", c.house2Sprite);
        f.ReadObjectRef("house3Sprite", c.house3Sprite);
        f.ReadObjectRef("whiteOverlay", c.whiteOverlay);
        f.ReadObjectRef("successSprite", c.successSprite);
    });
    r.Register<Hint>("Hint", [](Hint& c, qv::FieldReader& f) {
        f.Read("showSeconds", c.showSeconds);
        f.ReadComponentRef("button", c.button);
        f.ReadObjectRef("message", c.message);
        f.ReadComponentRef("label", c.label);
    });
    r.Register<FullRestart>("FullRestart",
                            [](FullRestart& c, qv::FieldReader& f) { f.ReadComponentRef("gameManager", c.gameManager); });
}
