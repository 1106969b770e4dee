/*
 * Checks what the level select shows and does for a given save: button looks, page changes, the
 * finale buttons and which scene a click loads. Each test sets the static page and edition flags
 * it needs, fills a progress store with MakeStore and then calls MakeMenus, so the menus start
 * with that state in place. Buttons are addressed by their position on the page, and the level
 * behind one is page * 18 + position. Clicks never load a scene; the fixture's loader notes the
 * name in loadedScenes.
 */
#include "tests/game/levelselect/LevelSelectFixture.h"

namespace {

// Page 0 with levels 0 to 3 open (3 is the first never won): what each button shows.
TEST_F(LevelSelectTest, GridShowsOpenAndLockedButtonsForTheSave) {
    // Levels 0, 1 and 2 are won and strawberries 1 and 5 are taken. Level 5 is still locked, which
    // separates taking a strawberry from showing its icon.
    MakeStore(Record(3, {1, 5}));
    MakeMenus();
    // textX is the horizontal shift of the number: -17 for a level whose strawberry is taken, even
    // while the level is locked and its icon hidden.
    struct Case {
        size_t position;
        const char* sprite;
        bool open;
        bool strawberryIcon;
        float textX;
    };
    const Case cases[] = {
        {0, "level_btn_current", true, false, 0},       // the level being played (currentLvl 0)
        {1, "straw_level_btn", true, true, -17},        // open, strawberry taken
        {3, "level_btn", true, false, 0},               // the first level never won is open
        {4, "level_btn_locked", false, false, 0},
        {5, "straw_level_btn_locked", false, false, -17}, // taken, but locked: no icon
        {17, "level_btn_locked", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(SpriteOf(Button(c.position)), c.sprite);
        EXPECT_EQ(Interactable(Button(c.position)), c.open);
        EXPECT_EQ(menu->lvlstrawberriesBtns[c.position]->activeSelf(), c.strawberryIcon);
        EXPECT_FALSE(menu->lvlwarpsBtns[c.position]->activeSelf());
        // Levels count from 0 but are shown from 1, so position 17 reads "18".
        EXPECT_EQ(TextOf(menu->lvltxtsBtns[c.position]), std::to_string(c.position + 1));
        EXPECT_FLOAT_EQ(menu->lvltxtsBtns[c.position]->GetComponent<qv::RectTransform>()->anchoredPosition.x, c.textX);
    }
    EXPECT_FALSE(menu->changePageLeft->interactable());
    EXPECT_TRUE(menu->changePageRight->interactable());
    EXPECT_FALSE(menu->finalbtn->gameObject().activeSelf());
    EXPECT_FALSE(menu->finalWarpbtn->gameObject().activeSelf());
}

// Level 2 holds a warp entrance: it looks like one only in the full edition once the warp
// switches are unlocked, and shows the warp icon once that warp is taken.
TEST_F(LevelSelectTest, WarpLevelsLookLikeWarpsOnlyOnceTheSwitchesAreUnlocked) {
    struct Case {
        const char* name;
        bool plenar;
        bool switches;
        const char* sprite;
        bool warpIcon;
    };
    const Case cases[] = {
        {"switches locked", true, false, "level_btn", false},
        {"switches unlocked", true, true, "warp_level_btn", true},
        {"prologue edition", false, true, "level_btn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::IS_PLENAR = c.plenar;
        // The warp on level 2 is taken in every case, so only the edition and the switches can
        // change the look.
        PlayerData data = Record(10, {}, {2});
        data.warpSwitchesUnlocked = c.switches;
        MakeStore(data);
        MakeMenus();
        EXPECT_EQ(SpriteOf(Button(2)), c.sprite);
        EXPECT_EQ(menu->lvlwarpsBtns[2]->activeSelf(), c.warpIcon);
        EXPECT_FLOAT_EQ(menu->lvltxtsBtns[2]->GetComponent<qv::RectTransform>()->anchoredPosition.x,
                        c.warpIcon ? -17.0f : 0.0f);
        // Menus and store are removed before the next case makes its own, so there is one of each
        // at a time.
        qv::Object::DestroyImmediate(root);
        qv::Object::DestroyImmediate(&store->gameObject());
    }
}

TEST_F(LevelSelectTest, CurrentLevelIsMarkedOnlyOnItsPageAndOnlyInTheMainCampaign) {
    // Strawberry 20 and warp 19 are taken, so page 1 has a plain, a strawberry and a warp button
    // to mark.
    PlayerData data = Record(40, {20}, {19});
    data.warpSwitchesUnlocked = true;
    MakeStore(data);
    MakeMenus();
    // level is the one being played, page the one shown and position the button looked at. Level
    // 22 sits on page 1 at position 4, as 18 + 4 = 22; on page 0 the same button is level 4 and
    // must stay unmarked.
    struct Case {
        const char* name;
        int32_t level;
        int32_t page;
        bool warpzone;
        App::LevelPack pack;
        size_t position;
        const char* sprite;
    };
    const Case cases[] = {
        {"plain level", 22, 1, false, App::LevelPack::UNDEFINED, 4, "level_btn_current"},
        {"strawberry level", 20, 1, false, App::LevelPack::UNDEFINED, 2, "straw_level_btn_current"},
        {"warp level", 19, 1, false, App::LevelPack::UNDEFINED, 1, "warp_level_btn_current"},
        {"another page", 22, 0, false, App::LevelPack::UNDEFINED, 4, "level_btn"},
        {"in a warp level", 22, 1, true, App::LevelPack::UNDEFINED, 4, "level_btn"},
        {"in a pack level", 22, 1, false, App::LevelPack::WINTER, 4, "level_btn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The page, warpzone and pack are set first, because the sprites are read right after
        // pushGoodLevel.
        GameManager::levelSelectPage = c.page;
        gm->warpzone = c.warpzone;
        gm->currentLvlPack = c.pack;
        menu->pushGoodLevel(c.level);
        EXPECT_EQ(SpriteOf(Button(c.position)), c.sprite);
        // Counts the marks over the whole grid, so a mark left behind on another button by an
        // earlier case is caught too.
        int marked = 0;
        for (size_t i = 0; i < 18; ++i) marked += SpriteOf(Button(i)).ends_with("_current");
        EXPECT_EQ(marked, std::string(c.sprite).ends_with("_current") ? 1 : 0);
    }
}

TEST_F(LevelSelectTest, PagesStayWithinZeroToFourAndTheArrowsFollow) {
    // Levels 0 to 76 are won and 77 is open, so locks play no part on any page.
    MakeStore(Record(77));
    MakeMenus();
    OpenLevels();
    // The steps build on each other: page is the result of applying change to the page the step
    // before left. The first step and the second one at page 4 push against the ends and must
    // change nothing.
    struct Step {
        int32_t change;
        int32_t page;
        bool left;
        bool right;
        const char* firstNumber;
    };
    const Step steps[] = {
        {-1, 0, false, true, "1"}, {1, 1, true, true, "19"}, {1, 2, true, true, "37"},
        {1, 3, true, true, "55"},  {1, 4, true, false, "73"}, {1, 4, true, false, "73"},
        {-1, 3, true, true, "55"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.page);
        menu->ChangeLevelPage(s.change);
        EXPECT_EQ(GameManager::levelSelectPage, s.page);
        EXPECT_EQ(menu->changePageLeft->interactable(), s.left);
        EXPECT_EQ(menu->changePageRight->interactable(), s.right);
        // The first number on a page is page * 18 + 1, so page 4 starts at 73.
        EXPECT_EQ(TextOf(menu->lvltxtsBtns[0]), s.firstNumber);
    }
    // The arrows work with the mouse.
    Click(menu->changePageLeft->gameObject());
    // The table ended on page 3, so one click to the left gives 2.
    EXPECT_EQ(GameManager::levelSelectPage, 2);
    Click(menu->changePageRight->gameObject());
    EXPECT_EQ(GameManager::levelSelectPage, 3);
}

TEST_F(LevelSelectTest, LastPageShowsSixLevelsAndTheFinaleButtons) {
    MakeStore(Record(77));
    // Set before the menus are made, so the last page is the first one they show.
    GameManager::levelSelectPage = 4;
    MakeMenus();
    // Page 4 starts at level 72 and the list ends at 77, which leaves six buttons. The loop runs
    // past the grid's 18 to cover entries 18 and 19 as well.
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(Button(i)->activeSelf(), i < 6) << i;
    EXPECT_EQ(TextOf(menu->lvltxtsBtns[5]), "78");
    EXPECT_TRUE(menu->finalbtn->gameObject().activeSelf());
    EXPECT_TRUE(menu->finalWarpbtn->gameObject().activeSelf());
    EXPECT_FALSE(menu->lvlwarpsBtns[18]->activeSelf());

    // Going back shows the whole grid again and puts the finale buttons away.
    menu->ChangeLevelPage(-1);
    for (size_t i = 0; i < 18; ++i) EXPECT_TRUE(Button(i)->activeSelf()) << i;
    EXPECT_FALSE(menu->finalbtn->gameObject().activeSelf());
}

TEST_F(LevelSelectTest, FinaleButtonsOpenOnlyWhenEverythingIsCollected) {
    // The strawberry finale needs all four strawberries and level 76 won; the warp finale needs
    // both warps and no such win, as the case with ten levels won shows. In the prologue edition
    // the warp button is open but hidden, so warpOpen and warpShown are separate.
    struct Case {
        const char* name;
        int won;
        std::vector<int> strawberries, warps;
        bool plenar;
        bool strawOpen, warpOpen, warpShown;
        const char* strawText;
        const char* warpText;
    };
    const std::vector<int> all = {1, 5, 20, 74};
    // Record(77) wins levels 0 to 76, while Record(75) stops at 74. That difference alone keeps
    // the finale shut in the third case.
    const Case cases[] = {
        {"nothing found", 77, {}, {}, true, false, false, true, "0 / 4", "0 / 2"},
        {"all strawberries, one before last won", 77, all, {2}, true, true, false, true, "4 / 4", "1 / 2"},
        {"all strawberries, one before last not won", 75, all, {}, true, false, false, true, "4 / 4", "0 / 2"},
        {"all warps", 10, {1}, {2, 19}, true, false, true, true, "1 / 4", "2 / 2"},
        {"prologue edition", 77, all, {2, 19}, false, true, true, false, "4 / 4", "2 / 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager::IS_PLENAR = c.plenar;
        GameManager::levelSelectPage = 4;
        MakeStore(Record(c.won, c.strawberries, c.warps));
        MakeMenus();
        EXPECT_EQ(menu->finalbtn->interactable(), c.strawOpen);
        // The padlock, the count and its icon are there exactly while the finale is closed. In the
        // icon lists, entry 18 belongs to the strawberry finale and entry 19 to the warp finale.
        EXPECT_EQ(menu->padlockfinale->activeSelf(), !c.strawOpen);
        EXPECT_EQ(menu->lvltxtsBtns[18]->activeSelf(), !c.strawOpen);
        EXPECT_EQ(menu->lvlstrawberriesBtns[18]->activeSelf(), !c.strawOpen);
        EXPECT_EQ(menu->finalWarpbtn->interactable(), c.warpOpen);
        EXPECT_EQ(menu->padlockfinalewarp->activeSelf(), !c.warpOpen);
        EXPECT_EQ(menu->lvlwarpsBtns[19]->activeSelf(), !c.warpOpen);
        EXPECT_EQ(menu->finalWarpbtn->gameObject().activeSelf(), c.warpShown);
        EXPECT_EQ(menu->strawberryText->text(), c.strawText);
        EXPECT_EQ(menu->warpText->text(), c.warpText);
        qv::Object::DestroyImmediate(root);
        qv::Object::DestroyImmediate(&store->gameObject());
    }
}

TEST_F(LevelSelectTest, ClickingAnOpenLevelLoadsItsSceneOfTheShownPage) {
    MakeStore(Record(30));
    // The catalogue adds the main levels first, so entry 0 is LVL0, the level being played here.
    LevelData* current = levels[0].get();
    gm->currentLvlData = current;
    MakeMenus();
    OpenLevels();

    Click(*Button(3));
    ASSERT_EQ(loadedScenes.size(), 1u);
    EXPECT_EQ(loadedScenes.back(), "LVL3");
    EXPECT_FALSE(menu->LevelsShown()) << "the level select goes once a level is chosen";

    // Choosing a level closed the menu, so it has to be opened again before the next mouse click.
    OpenLevels();
    menu->ChangeLevelPage(1);
    // Position 2 on page 1 is level 18 + 2 = 20.
    Click(*Button(2));
    EXPECT_EQ(loadedScenes.back(), "LVL20");

    // A locked button does nothing; neither does the level being played.
    OpenLevels();
    // Earlier clicks have already filled the list, so its length is compared before and after.
    size_t before = loadedScenes.size();
    Click(*Button(17)); // level 35, locked
    // Brings position 0 back to level 0, the current one. On page 1 it would have meant level 18.
    GameManager::levelSelectPage = 0;
    menu->ClickLevel(0);
    EXPECT_EQ(loadedScenes.size(), before);

    // From inside a warp level the same level is entered again; warpzone is cleared.
    gm->warpzone = true;
    menu->ClickLevel(0);
    EXPECT_EQ(loadedScenes.back(), "LVL0");
    EXPECT_FALSE(gm->warpzone);
}

TEST_F(LevelSelectTest, ClickLevelWhileWonOnlyWhenHeldOnTheLevelSelect) {
    MakeStore(Record(77));
    MakeMenus();
    // With allPowered set the level counts as won, and only currentLvl then decides whether a
    // click goes through.
    gm->allPowered = true;
    gm->currentLvl = 10;
    menu->ClickLevel(3);
    EXPECT_TRUE(loadedScenes.empty()) << "a won level ignores the level select";

    gm->currentLvl = 76; // the one before the last: the strawberry check holds the player here
    menu->ClickLevel(3);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"LVL3"});

    // A number with no level loads the final level.
    gm->allPowered = false;
    GameManager::levelSelectPage = 4;
    // Position 8 on page 4 would be level 4 * 18 + 8 = 80, beyond the last level, 77.
    menu->ClickLevel(8);
    EXPECT_EQ(loadedScenes.back(), "FINAL");
}

} // namespace
