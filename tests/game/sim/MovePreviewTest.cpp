#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/board/BuildMarker.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// While a tower is held over the board, the tiles show what its shift would slide (arrows the
// way the line goes) and what its bomb would blast, on the real game scene with the keyboard's
// hold, which moves the tower as the drag does.

namespace {

using Cells = std::set<std::pair<int, int>>;

struct Shown {
    Cells shifted;   // tiles whose preview shows a shift arrow
    int shift = 0;   // the arrow they show (the marker's "shift" numbers), when all agree
    Cells bombed;
};

Shown Previews(Simulator& sim) {
    Shown shown;
    Tileset* board = sim.Manager()->tileset.get();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            Tile* tile = board ? board->GetTileAt(x, y, false) : nullptr;
            BuildMarker* marker = tile ? tile->buildMarker.get() : nullptr;
            if (!marker || !marker->willPowerMarker || !marker->willPowerMarker->activeSelf()) continue;
            qv::Animator* preview = marker->willPowerAnimator.get();
            if (!preview) continue;
            if (int shift = preview->GetInteger("shift")) {
                shown.shifted.insert({x, y});
                shown.shift = shown.shift == 0 || shown.shift == shift ? shift : -1;
            }
            if (preview->GetBool("bombed")) shown.bombed.insert({x, y});
        }
    return shown;
}

Cells Row(int y, int except) {
    Cells cells;
    for (int x = 0; x < 5; ++x)
        if (x != except) cells.insert({x, y});
    return cells;
}

SimOptions PreviewLevel() {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/move_previews.json";
    return options;
}

TEST(MovePreviewTest, AHeldTowerShowsWhatItsShiftSlidesAndItsBombBlasts) {
    Simulator sim(PreviewLevel());
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;

    struct Step {
        const char* actions;
        Cells shifted;
        int shift;
        Cells bombed;
    };
    const Step steps[] = {
        // The horizontal tower taken by keys stands on (0, 0), energy: row 0 would slide right.
        {"key Right", Row(0, 0), BuildMarker::CAN_SHIFT_RIGHT, {}},
        // Over (0, 1), water: row 1 would slide left; row 0 shows nothing any more.
        {"key Up", Row(1, 0), BuildMarker::CAN_SHIFT_LEFT, {}},
        // Over the rocks of (1, 1), which stand on energy, the tower cannot stand; the line shows
        // (greyed) the slide a tower there would make.
        {"key Right", Row(1, 1), BuildMarker::CAN_SHIFT_RIGHT, {}},
        // Sent home: nothing shown.
        {"key Escape", {}, 0, {}},
        // Built on (0, 0), it slides row 0 right; the bomb held there blasts up and right only,
        // the board's edges closed.
        {"place 0 0; key Right", {}, 0, {{0, 1}, {1, 0}}},
        {"key Right; key Right", {}, 0, {{1, 0}, {3, 0}, {2, 1}}},
        {"key Escape", {}, 0, {}},
        // The controller holds the tower the same way.
        {"pad Right; pad Up", {}, 0, {{0, 0}, {0, 2}, {1, 1}}},
        {"pad B", {}, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.actions);
        auto actions = SimAction::ParseList(s.actions, error);
        ASSERT_TRUE(actions) << error;
        for (const SimAction& a : *actions) sim.Perform(a);
        const Shown shown = Previews(sim);
        EXPECT_EQ(shown.shifted, s.shifted);
        EXPECT_EQ(shown.shift, s.shift);
        EXPECT_EQ(shown.bombed, s.bombed);
    }
}

// The pointer's drag: pressed on the tower button, the tower follows it over the board and the
// previews follow the tile under it; let go over the button, it goes home and they are gone.
TEST(MovePreviewTest, TheDraggedTowersPreviewFollowsThePointer) {
    Simulator sim(PreviewLevel());
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;
    GameManager* gm = sim.Manager();
    ASSERT_TRUE(gm->towerButton);
    const qv::GameObject& button = gm->towerButton->gameObject();
    const qv::Canvas* canvas = button.GetComponentInParent<qv::Canvas>();
    ASSERT_TRUE(canvas);
    const qv::Vec2 home = canvas->CanvasToScreen(qv::CanvasRectOf(button), qv::CurrentScreenSize()).center();
    auto& input = sim.engine().System<qv::Input>();
    qv::HeadlessRunner frames(sim.engine());
    auto pointer = [&](qv::Vec2 at) {
        input.InjectMouseMove(at.x, at.y);
        for (int i = 0; i < 3; ++i) frames.StepFrame(qv::HeadlessRunner::kFrameStep);
    };
    auto over = [&](int x, int y) {
        Tile* tile = gm->tileset->GetTileAt(x, y, false);
        // The tower is held a little above the pointer on phones; on the desktop right at it.
        pointer(qv::Camera::main()->WorldToScreenPoint(tile->transform().position()));
    };

    pointer(home);
    input.InjectMouseButtonDown(SDL_BUTTON_LEFT);
    frames.StepFrame(qv::HeadlessRunner::kFrameStep);
    ASSERT_TRUE(static_cast<bool&>(TowerSpawnerPro::dragging)) << "the press picks the tower";
    over(3, 1);
    Shown shown = Previews(sim);
    EXPECT_EQ(shown.shifted, Row(1, 3));
    EXPECT_EQ(shown.shift, BuildMarker::CAN_SHIFT_RIGHT);
    over(0, 1);
    shown = Previews(sim);
    EXPECT_EQ(shown.shifted, Row(1, 0));
    EXPECT_EQ(shown.shift, BuildMarker::CAN_SHIFT_LEFT) << "from the water the row slides left";
    over(2, 3);
    EXPECT_EQ(Previews(sim).shifted, Row(3, 2));

    pointer(home);
    input.InjectMouseButtonUp(SDL_BUTTON_LEFT);
    sim.Settle();
    EXPECT_FALSE(static_cast<bool&>(TowerSpawnerPro::dragging));
    shown = Previews(sim);
    EXPECT_TRUE(shown.shifted.empty());
    EXPECT_TRUE(shown.bombed.empty());
    EXPECT_EQ(sim.State("")["built"], 0) << "let go over the button, the tower went home";
}

} // namespace
