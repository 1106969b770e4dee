#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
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

TEST(MovePreviewTest, AHeldTowerShowsWhatItsShiftSlidesAndItsBombBlasts) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/move_previews.json";
    Simulator sim(options);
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

} // namespace
