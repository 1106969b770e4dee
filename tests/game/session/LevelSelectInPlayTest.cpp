/*
 * Drives the level select and the options window with simulated clicks and checks which scene is
 * active, which windows are shown and what is left on the board. Each test opens its own
 * GameSession with a fresh data folder, so progress starts from nothing and a level has to be won
 * before it counts. Most steps go through Click, which also waits for the menus to settle; the
 * last test compares draw order instead of clicking.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/board/HouseScript.h"
#include "tests/game/session/GameSessionKit.h"

// The level select and the options as a player uses them in the game scene, with the pointer.

namespace {

TEST(LevelSelectInPlayTest, APackLevelChosenAfterAFreshStartOpensAndTheLevelSelectCloses) {
    GameSession game(GameSession::InCampaign("C1"));
    ASSERT_TRUE(game.opened());
    // C1's strawberry is the one the winter pack needs: the level select opens by itself, with
    // the winter tab open. Nothing has been won, warped or chosen from a pack yet.
    game.Play("place 0 3");
    game.Wait(0.4);
    ASSERT_TRUE(game.menus().LevelsShown());
    // The tab is chosen explicitly, so the test goes on to the pack grid whichever tab was
    // showing.
    game.Click(game.LevelSelectChild("TabWinter"));
    ASSERT_TRUE(game.LevelSelectChild("GridPack")->activeSelf());
    game.Click(game.LevelSelectChild("GridPack/Pack level 0"));
    EXPECT_EQ(game.Scene(), "W0");
    EXPECT_EQ(game.gm().currentLvlPack, App::LevelPack::WINTER);
    EXPECT_FALSE(game.menus().LevelsShown()) << "the level select goes once a level is chosen";
}

TEST(LevelSelectInPlayTest, ALevelChosenOnTheGridOpensAndTheLevelSelectCloses) {
    GameSession game({.scene = "LVL0"});
    ASSERT_TRUE(game.opened());
    // The placement wins LVL0 and the wait lets the game move on to LVL1. Without that change,
    // opening LVL0 from the grid would not show in the scene's name.
    game.Play("place 2 1; wait 6");
    ASSERT_EQ(game.Scene(), "LVL1");
    game.OpenLevelSelect();
    game.Click(game.LevelSelectChild("GridNormal/Level 0"));
    EXPECT_EQ(game.Scene(), "LVL0");
    EXPECT_FALSE(game.menus().LevelsShown());
}

TEST(LevelSelectInPlayTest, TheTenLevelCampaignFitsOnOnePageAndShowsNoPageArrows) {
    GameSession game({.scene = "LVL0"});
    ASSERT_TRUE(game.opened());
    game.OpenLevelSelect();
    for (const char* arrow : {"PageLeft", "PageRight"})
        EXPECT_FALSE(game.LevelSelectChild(arrow)->activeSelf()) << arrow;
    // Choosing the main tab again does not bring them back either.
    game.Click(game.LevelSelectChild("TabMain"));
    ASSERT_TRUE(game.menus().LevelsShown());
    for (const char* arrow : {"PageLeft", "PageRight"})
        EXPECT_FALSE(game.LevelSelectChild(arrow)->activeSelf()) << arrow;
}

TEST(LevelSelectInPlayTest, ALockedLevelShakesWhenPressedAndOpensNothing) {
    GameSession game({.scene = "LVL0"});
    ASSERT_TRUE(game.opened());
    game.OpenLevelSelect();
    // Nothing has been won in this session, so level 5 is still locked.
    qv::GameObject* locked = game.LevelSelectChild("GridNormal/Level 5");
    ASSERT_FALSE(locked->GetComponent<qv::Button>()->interactable());
    auto* rect = locked->GetComponent<qv::RectTransform>();
    const float rest = rect->anchoredPosition.x;
    // Uses the simulator's ClickOn rather than Click, whose wait of 0.4 seconds could let the
    // shake end before the position is read.
    game.sim().ClickOn(*locked);
    EXPECT_NE(rect->anchoredPosition.x, rest) << "the press is answered";
    game.Wait(0.5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, rest) << "and the button is back in its place";
    EXPECT_EQ(game.Scene(), "LVL0");
    EXPECT_TRUE(game.menus().LevelsShown());
}

TEST(LevelSelectInPlayTest, APressOutsideAWindowClosesItAndReachesNothingBelow) {
    struct Case {
        const char* window;
        const char* sideMenuButton;
    };
    const Case cases[] = {{"LevelSelectCanvas/LevelSelect", "MenuBtnHolder/LevelsButton"},
                          {"Options", "MenuBtnHolder/OptionsButton"}};
    // A new session for each window, so the board and the menus of one case cannot affect the
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        GameSession game({.scene = "LVL1"});
        ASSERT_TRUE(game.opened());
        game.Play("place 2 0");
        // One tower stands before the window opens. It is the evidence later: still 1 if the press
        // was held back by the window, 0 once the restart button receives it.
        ASSERT_EQ(game.gm().buildTowers.size(), 1u);
        game.Click(game.Menu("MenuButton"));
        game.Click(game.Menu(c.sideMenuButton));
        qv::GameObject* window = game.Menu(c.window);
        ASSERT_TRUE(window->activeSelf());
        // The restart button lies outside both windows: the press closes the window only.
        qv::GameObject& restart = game.gm().restartButton->gameObject();
        game.Click(&restart);
        EXPECT_FALSE(window->activeSelf());
        EXPECT_EQ(game.gm().buildTowers.size(), 1u) << "the press that closed the window took no turn back";
        // With the window gone the same press takes the turn back.
        game.Click(&restart);
        EXPECT_EQ(game.gm().buildTowers.size(), 0u);
    }
}

TEST(LevelSelectInPlayTest, TheHousesNeedMarkersDrawUnderTheLevelSelectAndTheOptions) {
    GameSession game({.scene = "LVL0"});
    ASSERT_TRUE(game.opened());
    auto& layers = qv::RenderSystem::Current().sortingLayers();
    // Builds a render item that carries only a sort key, so markers and canvases can be compared
    // by the queue's own rule. The last part of the key is 0 on both sides, which leaves layer and
    // order to decide.
    auto keyOf = [&](const std::string& layer, int order) {
        qv::RenderItem item;
        item.key = {layers.IndexOf(layer), order, 0};
        return item;
    };
    // Counts the markers compared, because the loops would pass without checking anything if no
    // house had one.
    int markers = 0;
    for (qv::GameObject* house : qv::GameObject::FindGameObjectsWithTag("House"))
        for (const auto& marker : house->GetComponent<HouseScript>()->markerRenderers) {
            ASSERT_TRUE(marker);
            ++markers;
            for (const char* window : {"LevelSelectCanvas/LevelSelect", "Options"}) {
                // The window itself need not hold the canvas; the sorting layer and order come
                // from the one found through its parents.
                const qv::Canvas* canvas = game.Menu(window)->GetComponentInParent<qv::Canvas>();
                ASSERT_TRUE(canvas);
                EXPECT_TRUE(qv::RenderQueue::DrawsBefore(keyOf(marker->sortingLayerName, marker->sortingOrder),
                                                         keyOf(canvas->sortingLayerName, canvas->sortingOrder)))
                    << window << " is drawn under a house marker";
            }
        }
    EXPECT_GT(markers, 0) << "LVL0's houses show their needs";
}

} // namespace
