#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelSelectMenu.h"
#include "game/sim/Simulator.h"
#include "tests/support/PerformActions.h"

// The menus of the game scene played through the simulator's clicks, as a player uses them.

namespace {

struct MenuRun {
    Simulator sim;
    explicit MenuRun(const std::string& scene) : sim(Options(scene)) {
        std::string error;
        opened = sim.Open(error);
        EXPECT_TRUE(opened) << error;
    }
    static SimOptions Options(const std::string& scene) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.scene = scene;
        options.progress = true;
        options.log = true;
        return options;
    }
    void Do(const std::string& text) { PerformActions(sim, text); }
    // The side menu's local x: 82 open, -140 closed.
    float MenuX() const {
        LevelSelectMenu* menu = LevelSelectMenu::instance.get();
        if (!menu || !menu->MenuBtnHolder) return 0;
        auto* rect = menu->MenuBtnHolder->GetComponent<qv::RectTransform>();
        return rect ? rect->anchoredPosition.x : 0;
    }
    bool opened = false;
};

TEST(SimMenuTest, TheMenuButtonSlidesTheSideMenuOutAndItsLevelsButtonOpensTheLevelSelect) {
    MenuRun run("LVL1");
    ASSERT_TRUE(run.opened);
    EXPECT_FLOAT_EQ(run.MenuX(), LevelSelectMenu::MENU_CLOSED_X);
    // Settling waits for the board, not for the menus' slides.
    run.Do("click MenuButton; wait 0.5");
    EXPECT_FLOAT_EQ(run.MenuX(), LevelSelectMenu::MENU_OPEN_X);
    EXPECT_FALSE(run.sim.State("")["levelSelect"]["shown"]);
    run.Do("click LevelsButton; wait 0.5");
    EXPECT_TRUE(run.sim.State("")["levelSelect"]["shown"]);
}

TEST(SimMenuTest, TheNextLevelOpensWithTheSideMenuClosed) {
    // LVL0 is won by one tower; the menu opened during the win is shut when LVL1 is prepared.
    MenuRun run("LVL0");
    ASSERT_TRUE(run.opened);
    run.Do("place 2 1");
    ASSERT_TRUE(run.sim.State("")["won"]);
    run.Do("click MenuButton; wait 0.5");
    ASSERT_FLOAT_EQ(run.MenuX(), LevelSelectMenu::MENU_OPEN_X);
    run.Do("wait 8");
    ASSERT_EQ(run.sim.State("")["scene"], "LVL1");
    EXPECT_FLOAT_EQ(run.MenuX(), LevelSelectMenu::MENU_CLOSED_X);
}

TEST(SimMenuTest, AClickOnSomethingNotShownIsReportedAndChangesNothing) {
    MenuRun run("LVL1");
    ASSERT_TRUE(run.opened);
    run.Do("click NoSuchButton");
    EXPECT_FLOAT_EQ(run.MenuX(), LevelSelectMenu::MENU_CLOSED_X);
    EXPECT_FALSE(run.sim.State("")["levelSelect"]["shown"]);
    const auto log = run.sim.State("")["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "sim: there is no 'NoSuchButton' shown to click"), log.end());
}

} // namespace
