/*
 * Drives the level select, the options window and the side menu by clicks and direct calls, then
 * checks what is shown and stored. Each test builds a store from a player record first and the
 * menus after it, then opens the window it needs. The current pack and level are set before the
 * menus are made, because they decide which button is highlighted. Windows and the side menu
 * slide, so time is run forward before a resting position or a closed state is read.
 */
#include "engine/render/SpriteRenderer.h"
#include "tests/game/levelselect/LevelSelectFixture.h"

namespace {

using Pack = App::LevelPack;

// The winter tab needs 9 strawberries: it shows the count while closed and opens at 9.
TEST_F(LevelSelectTest, PackTabOpensAtItsStrawberryCount) {
    // A null text means the tab is open and its counter is not checked.
    struct Case {
        int strawberries;
        bool open;
        const char* text;
    };
    // 8 and 9 sit on either side of the limit, so an off-by-one in the comparison fails here; 10
    // shows that the tab stays open above it.
    const Case cases[] = {{3, false, "3 / 9"}, {8, false, "8 / 9"}, {9, true, nullptr}, {10, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strawberries);
        PlayerData data = Record(5);
        // The entries from 30 on are set to 1, so 3 strawberries fill 30 to 32. The list is
        // optional in the record, so this relies on Record having filled it.
        for (int i = 0; i < c.strawberries; ++i) (*data.strawberryGot)[static_cast<size_t>(30 + i)] = 1;
        MakeStore(data);
        MakeMenus();
        OpenLevels(); // opening refreshes every tab
        LevelPackButtonScript* tab = menu->winterLevelPackButton.get();
        EXPECT_EQ(tab->BtnSetWinterLevels->interactable(), c.open);
        // The button and its two looks must change together: exactly one of the unlocked and
        // locked sets is active.
        EXPECT_EQ(tab->BtnSetWinterLevels_unlockedSet->activeSelf(), c.open);
        EXPECT_EQ(tab->BtnSetWinterLevels_lockedSet->activeSelf(), !c.open);
        if (c.text) {
            EXPECT_EQ(tab->winterButtonStrawberryText->text(), c.text);
        }
        // Both objects must go before the next round. A store made while another is live removes
        // itself, so the next case would otherwise be judged against the old record.
        qv::Object::DestroyImmediate(root);
        qv::Object::DestroyImmediate(&store->gameObject());
    }
}

// The tabs are checked without opening the level select, so their visibility has to be settled by
// the time the menus are made. An undefined pack gives null instead of some default tab.
TEST_F(LevelSelectTest, OnlyTabsOfPacksInTheBuildAreShown) {
    MakeStore(Record(5));
    MakeMenus();
    EXPECT_TRUE(menu->winterLevelPackButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->secondLevelPackButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->thirdLevelPackButton->gameObject().activeSelf());
    EXPECT_FALSE(menu->achievementsButton->activeSelf());
    EXPECT_EQ(menu->GetPackButton(Pack::UNDEFINED), nullptr);
}

// Walks from the campaign grid to the winter grid and back, checking that the two containers swap
// and that the page arrow shows with the campaign alone.
TEST_F(LevelSelectTest, PackTabShowsThePackGridWithItsProgress) {
    PlayerData data = Record(5);
    for (int i = 0; i < 9; ++i) (*data.strawberryGot)[static_cast<size_t>(30 + i)] = 1;
    data.winterLevelUnlocked = 1; // the first winter level won: positions 0 and 1 are open
    MakeStore(data);
    gm->currentLvlPack = Pack::WINTER;
    // Makes position 1 the current one, which is why the second case below expects the highlighted
    // sprite. Special levels count from 0.
    gm->currentSpecialLvl = 1;
    MakeMenus();
    OpenLevels();

    Click(menu->winterLevelPackButton->gameObject());
    EXPECT_TRUE(menu->levelsButtonsContainer_pack->activeSelf());
    EXPECT_FALSE(menu->levelsButtonsContainer_normal->activeSelf());
    EXPECT_FALSE(menu->changePageLeft->gameObject().activeSelf());
    EXPECT_EQ(menu->lastSelectedLevelPack, Pack::WINTER);
    // The two kinds of tab use different sprite names: a pack tab switches between tab_btn and
    // tab_btn_current, the main tab between level_btn and level_btn_current.
    EXPECT_EQ(SpriteOf(&menu->winterLevelPackButton->gameObject()), "tab_btn_current");
    EXPECT_EQ(SpriteOf(&menu->BtnSetNormalLevels->gameObject()), "level_btn");
    // One winter level won is not enough for the trophy; the placeholder stands in its place.
    EXPECT_TRUE(menu->trophyNotWon->activeSelf());
    EXPECT_FALSE(menu->trophy->activeSelf());

    struct Case {
        size_t position;
        bool shown, open;
        const char* sprite;
    };
    // With an unlocked value of 1, a position is open up to and including 1. Position 2 is visible
    // but locked, and position 3 is hidden because the pack has no level there.
    const Case cases[] = {{0, true, true, "level_btn"},
                          {1, true, true, "level_btn_current"},
                          {2, true, false, "level_btn_locked"},
                          {3, false, false, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        qv::GameObject& button = menu->buttonsLevels_pack[c.position]->gameObject();
        EXPECT_EQ(button.activeSelf(), c.shown);
        // A hidden button has no expected sprite, and its null must not reach the string
        // comparison below.
        if (!c.shown) continue;
        EXPECT_EQ(Interactable(&button), c.open);
        EXPECT_EQ(SpriteOf(&button), c.sprite);
        // Labels count from 1 while positions count from 0, so position 2 reads "3".
        EXPECT_EQ(button.GetComponentInChildren<qv::Text>()->text(), std::to_string(c.position + 1));
    }

    // A pack button hands its position and the pack on.
    Click(menu->buttonsLevels_pack[0]->gameObject());
    // Stops the test here if no click arrived, since the next lines read the first entry.
    ASSERT_EQ(packClicks.size(), 1u);
    EXPECT_EQ(packClicks[0].pack, Pack::WINTER);
    // The handler gets the position counted from 0, not the "1" written on the button.
    EXPECT_EQ(packClicks[0].which, 0);

    // The main tab brings the campaign back.
    Click(menu->BtnSetNormalLevels->gameObject());
    EXPECT_TRUE(menu->levelsButtonsContainer_normal->activeSelf());
    EXPECT_FALSE(menu->levelsButtonsContainer_pack->activeSelf());
    EXPECT_TRUE(menu->changePageLeft->gameObject().activeSelf());
    EXPECT_EQ(SpriteOf(&menu->BtnSetNormalLevels->gameObject()), "level_btn_current");
    EXPECT_EQ(SpriteOf(&menu->winterLevelPackButton->gameObject()), "tab_btn");
}

// An unlocked value of 3 covers positions 0 to 2, the whole pack, where the value 1 in the test
// above still left the trophy unwon. The pack is shown by a direct call, without a click on its
// tab.
TEST_F(LevelSelectTest, FinishedPackShowsTheTrophy) {
    PlayerData data = Record(5);
    data.winterLevelUnlocked = 3;
    MakeStore(data);
    MakeMenus();
    menu->ShowLevelPack(Pack::WINTER);
    EXPECT_TRUE(menu->trophy->activeSelf());
    EXPECT_FALSE(menu->trophyNotWon->activeSelf());
}

TEST_F(LevelSelectTest, ClickOutsideTheOptionsClosesThemAndInsideDoesNot) {
    MakeStore(Record(5));
    MakeMenus();
    menu->ShowOptions();
    // Gives the slide time to end; the window rests at y 120 when open and at y 600 when hidden.
    runner->RunFor(0.4);
    ASSERT_TRUE(menu->OptionsShown());
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(*menu->optionsMenu).y, 120);

    // Counts the calls of the hide callback, so that a missing call and a repeated one both fail.
    int hidden = 0;
    menu->onHideOptions = [&] { ++hidden; };
    Click(menu->optionsMenu->transform().Find("Title")->gameObject());
    runner->RunFor(0.4);
    EXPECT_TRUE(menu->OptionsShown()) << "a click inside keeps the window";
    EXPECT_EQ(hidden, 0);

    ClickAt({640, 700}); // below the window
    runner->RunFor(0.4);
    EXPECT_FALSE(menu->OptionsShown());
    EXPECT_EQ(hidden, 1);
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(*menu->optionsMenu).y, 600);
}

// The same point outside the window is clicked twice, with canHideOptions off and then on, so the
// flag alone accounts for the different result.
TEST_F(LevelSelectTest, ClickOutsideTheLevelSelectClosesItUnlessItIsHeldOpen) {
    MakeStore(Record(5));
    MakeMenus();
    OpenLevels();
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(*menu->levelSelect).y, -210);

    Click(*Button(10)); // a locked level, inside the window
    runner->RunFor(0.4);
    EXPECT_TRUE(menu->LevelsShown());

    gm->canHideOptions = false;
    ClickAt({640, 40});
    runner->RunFor(0.4);
    EXPECT_TRUE(menu->LevelsShown()) << "held open after the win of the level before the last";
    // Asking for the levels while they are already open must not act as a toggle and close them.
    menu->ShowLevels();
    EXPECT_TRUE(menu->LevelsShown());

    gm->canHideOptions = true;
    ClickAt({640, 40});
    runner->RunFor(0.4);
    EXPECT_FALSE(menu->LevelsShown());
}

// The holder's x tells the state: -140 is closed and 82 is open.
TEST_F(LevelSelectTest, SideMenuOpensWithItsButtonAndClosesOnAClickElsewhere) {
    MakeStore(Record(5));
    MakeMenus();
    qv::GameObject& holder = *menu->MenuBtnHolder;
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(holder).x, -140);
    qv::GameObject* toggle = &root->transform().Find("MenuButton")->gameObject();

    Click(*toggle);
    runner->RunFor(0.3);
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(holder).x, 82);

    // A button inside the menu keeps it open and does its work.
    Click(holder.transform().Find("OptionsButton")->gameObject());
    runner->RunFor(0.4);
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(holder).x, 82);
    EXPECT_TRUE(menu->OptionsShown());

    ClickAt({1200, 600});
    runner->RunFor(0.4);
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(holder).x, -140);

    // The toggle closes an open menu too.
    Click(*toggle);
    // The menu has to finish opening before the second click, so that the click meets an open menu
    // and not one still moving.
    runner->RunFor(0.3);
    Click(*toggle);
    runner->RunFor(0.3);
    EXPECT_FLOAT_EQ(LevelSelectMenu::LocalPosition(holder).x, -140);
}

TEST_F(LevelSelectTest, LayerSwitchMovesTheLevelSelectOnly) {
    MakeStore(Record(5));
    MakeMenus();
    // A piece drawn by a sprite renderer instead of the canvas follows too.
    auto* renderer = menu->trophy->AddComponent<qv::SpriteRenderer>();
    // Starts on a layer other than the target, so the check below can pass only if the switch
    // reached this renderer.
    renderer->sortingLayerName = "GUI";
    menu->ChangeLevelsSortingLayer("overEverything");
    EXPECT_EQ(menu->canvasLEVELS->sortingLayerName, "overEverything");
    EXPECT_EQ(renderer->sortingLayerName, "overEverything");
    EXPECT_EQ(root->GetComponent<qv::Canvas>()->sortingLayerName, "GUI") << "options and side menu stay";
    menu->ChangeLevelsSortingLayer("GUI");
    EXPECT_EQ(menu->canvasLEVELS->sortingLayerName, "GUI");
}

// Checks a choice in three places: the static value, the button sprites and the record the store
// hands out.
TEST_F(LevelSelectTest, LanguageButtonsChooseAndStoreTheLanguage) {
    MakeStore(Record(5));
    MakeMenus();
    menu->ShowOptions();
    runner->RunFor(0.4);
    ASSERT_EQ(menu->languageBtns.size(), 13u);

    Click(*menu->languageBtns[7]);
    EXPECT_EQ(GameManager::languageChosen, 7);
    // Looks at all 13 buttons, so a highlight left on a second button fails too.
    for (size_t i = 0; i < 13; ++i)
        EXPECT_EQ(SpriteOf(menu->languageBtns[i].get()), i == 7 ? "language_btn_current" : "language_btn") << i;
    EXPECT_EQ(store->GetPlayerData().languageChosen, 7);
    EXPECT_TRUE(menu->OptionsShown()) << "choosing is a click inside";

    // A negative index is raised to 0 instead of being refused: -3 selects the first language, and
    // the highlight leaves button 7.
    menu->ClickLanguage(-3);
    EXPECT_EQ(GameManager::languageChosen, 0);
    EXPECT_EQ(SpriteOf(menu->languageBtns[0].get()), "language_btn_current");
    EXPECT_EQ(SpriteOf(menu->languageBtns[7].get()), "language_btn");
}

} // namespace
