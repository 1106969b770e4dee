/*
 * Makes the level select, its pack buttons, the bound menu buttons and two smaller interface
 * components available to scenes and templates by name. Register pairs each type name with a
 * reader that copies named content fields into the component. Two tables translate text into enum
 * values for the readers that need it: one for level packs, one for menu actions. Nothing is
 * looked up or bound to a click here; the components do that themselves once their fields are
 * filled.
 */
#include "game/level/LevelMenuComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/level/LevelMenuButton.h"
#include "game/level/LevelYearLabel.h"
#include "game/level/LevelPackButtonScript.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/UiRectCollider.h"

namespace {

// Content names a pack by text, so the numeric values in App::LevelPack can change without
// touching content files. A new pack needs a row here before a pack button can refer to it by
// name.
const qv::EnumNames<App::LevelPack> kPacks{{"UNDEFINED", App::LevelPack::UNDEFINED},
                                           {"WINTER", App::LevelPack::WINTER},
                                           {"TILE_SHIFTING", App::LevelPack::TILE_SHIFTING},
                                           {"HOUSE_BUILDING", App::LevelPack::HOUSE_BUILDING}};

using A = LevelMenuButton::Action;
// Every value of the Action enum has a row, and the two lists must be extended together. The same
// new value also needs a case in LevelMenuButton::Run, or a click on it would do nothing.
const qv::EnumNames<A> kActions{{"ShowLevels", A::ShowLevels},
                                {"HideLevels", A::HideLevels},
                                {"ShowOptions", A::ShowOptions},
                                {"HideOptions", A::HideOptions},
                                {"ShowMenu", A::ShowMenu},
                                {"ChangeLevelPage", A::ChangeLevelPage},
                                {"ClickLevel", A::ClickLevel},
                                {"ShowNormalLevels", A::ShowNormalLevels},
                                {"ClickedPackLevel", A::ClickedPackLevel},
                                {"ClickLanguage", A::ClickLanguage},
                                {"ShowAchievements", A::ShowAchievements},
                                {"ResetProgress", A::ResetProgress},
                                {"QuitApplication", A::QuitApplication}};

} // namespace

void LevelMenuComponents::Register(qv::ComponentRegistry& r) {
    // The strings are the content's keys and are matched as spelled, including odd ones such as
    // langaugeBtn and bgLEVELS. Changing a string means changing the content that uses it, while
    // the member behind it can be renamed freely.
    r.Register<LevelSelectMenu>("LevelSelectMenu", [](LevelSelectMenu& c, qv::FieldReader& f) {
        f.ReadObjectRef("levelSelect", c.levelSelect);
        f.ReadObjectRef("optionsMenu", c.optionsMenu);
        f.ReadObjectRef("MenuBtnHolder", c.MenuBtnHolder);
        f.ReadComponentRef("canvasLEVELS", c.canvasLEVELS);
        f.ReadObjectRef("bgLEVELS", c.bgLEVELS);
        f.ReadObjectRef("trophy", c.trophy);
        f.ReadObjectRef("trophyNotWon", c.trophyNotWon);
        f.ReadObjectRef("padlockfinale", c.padlockfinale);
        f.ReadObjectRef("padlockfinalewarp", c.padlockfinalewarp);
        f.ReadObjectRef("lvlBtns", c.lvlBtns);
        f.ReadObjectRef("lvlstrawberriesBtns", c.lvlstrawberriesBtns);
        f.ReadObjectRef("lvlwarpsBtns", c.lvlwarpsBtns);
        f.ReadObjectRef("lvltxtsBtns", c.lvltxtsBtns);
        f.ReadComponentRef("finalbtn", c.finalbtn);
        f.ReadComponentRef("finalWarpbtn", c.finalWarpbtn);
        f.ReadComponentRef("strawberryText", c.strawberryText);
        f.ReadComponentRef("warpText", c.warpText);
        f.ReadComponentRef("changePageLeft", c.changePageLeft);
        f.ReadComponentRef("changePageRight", c.changePageRight);
        f.ReadComponentRef("BtnSetNormalLevels", c.BtnSetNormalLevels);
        f.ReadComponentRef("winterLevelPackButton", c.winterLevelPackButton);
        f.ReadComponentRef("secondLevelPackButton", c.secondLevelPackButton);
        f.ReadComponentRef("thirdLevelPackButton", c.thirdLevelPackButton);
        f.ReadObjectRef("levelsButtonsContainer_normal", c.levelsButtonsContainer_normal);
        f.ReadObjectRef("levelsButtonsContainer_pack", c.levelsButtonsContainer_pack);
        f.ReadComponentRef("buttonsLevels_pack", c.buttonsLevels_pack);
        f.ReadObjectRef("achievementsButton", c.achievementsButton);
        f.ReadObjectRef("languageBtns", c.languageBtns);
        // The level button pictures form three sets of three: plain, straw and warp, each with a
        // normal, a clicked and a Dis version. The language buttons have just a normal and a
        // clicked one.
        f.ReadAsset("levelBtn", c.levelBtn);
        f.ReadAsset("clickedLevelBtn", c.clickedLevelBtn);
        f.ReadAsset("levelDisBtn", c.levelDisBtn);
        f.ReadAsset("strawlevelBtn", c.strawlevelBtn);
        f.ReadAsset("strawclickedLevelBtn", c.strawclickedLevelBtn);
        f.ReadAsset("strawlevelDisBtn", c.strawlevelDisBtn);
        f.ReadAsset("warplevelBtn", c.warplevelBtn);
        f.ReadAsset("warpclickedLevelBtn", c.warpclickedLevelBtn);
        f.ReadAsset("warplevelDisBtn", c.warplevelDisBtn);
        f.ReadAsset("langaugeBtn", c.langaugeBtn);
        f.ReadAsset("clickedLangaugeBtn", c.clickedLangaugeBtn);
    });
    r.Register<LevelPackButtonScript>("LevelPackButtonScript", [](LevelPackButtonScript& c, qv::FieldReader& f) {
        f.ReadComponentRef("winterButtonStrawberryText", c.winterButtonStrawberryText);
        f.ReadComponentRef("BtnSetWinterLevels", c.BtnSetWinterLevels);
        f.ReadObjectRef("BtnSetWinterLevels_lockedSet", c.BtnSetWinterLevels_lockedSet);
        f.ReadObjectRef("BtnSetWinterLevels_unlockedSet", c.BtnSetWinterLevels_unlockedSet);
        // Separate from the LevelSelectMenu fields of the same names: each component reads its
        // own, so a changed picture has to be set in both places.
        f.ReadAsset("clickedLevelBtn", c.clickedLevelBtn);
        f.ReadAsset("levelBtn", c.levelBtn);
        // The text goes through kPacks, so "WINTER" in content becomes App::LevelPack::WINTER.
        f.ReadEnum("pack", c.pack, kPacks);
    });
    // The button itself is not a field, since Awake finds it on the same object. For example, the
    // action "ChangeLevelPage" with argument -1 makes a click call ChangeLevelPage(-1) on the
    // menu; actions such as "HideOptions" ignore the argument.
    r.Register<LevelMenuButton>("LevelMenuButton", [](LevelMenuButton& c, qv::FieldReader& f) {
        f.ReadEnum("action", c.action, kActions);
        f.Read("argument", c.argument);
    });
    // Has no reader, so nothing in it is set from content by this entry.
    r.Register<UiRectCollider>("UiRectCollider");
    r.Register<LevelYearLabel>("LevelYearLabel", [](LevelYearLabel& c, qv::FieldReader& f) {
        f.Read("prefix", c.prefix);
        f.Read("suffix", c.suffix);
        f.Read("snowColor", c.snowColor);
    });
}
