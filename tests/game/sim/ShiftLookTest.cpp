#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/board/CheckShiftResourceChange.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// A resource under a shifting tower takes its other look, on the real game scene: from the
// landing on, also when the tile's resource grows again as another kind, and the usual look
// comes back when the tower is taken back.

namespace {

enum class Look { None, Normal, Shift };

const char* Name(Look look) {
    switch (look) {
    case Look::None: return "no resource";
    case Look::Normal: return "normal";
    case Look::Shift: return "shift";
    }
    return "?";
}

TEST(ShiftLookTest, TheResourceUnderAShiftingTowerLooksShiftedUntilTheTowerIsTakenBack) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_TEST_DATA) + "/levels/shift_look.json";
    Simulator sim(options);
    std::string error;
    ASSERT_TRUE(sim.Open(error)) << error;

    auto look = [&](int x, int y, const char* tag) {
        Tile* tile = sim.Manager()->tileset->GetTileAt(x, y, false);
        qv::GameObject* resource = tile ? tile->GetResource() : nullptr;
        if (!resource || !resource->CompareTag(tag)) return Look::None;
        auto* check = resource->GetComponent<CheckShiftResourceChange>();
        if (!check || !check->normalResource || !check->shiftResource) return Look::None;
        const bool normal = check->normalResource->activeSelf(), shift = check->shiftResource->activeSelf();
        if (normal == shift) return Look::None; // both or neither shown is no look
        return shift ? Look::Shift : Look::Normal;
    };
    struct Step {
        const char* action;
        int x, y;
        const char* tag;
        Look want;
    };
    const Step steps[] = {
        {"wait 0.1", 0, 1, "EnergyField", Look::Normal},
        // The horizontal tower on energy slides row 1 to the right and rides along to (1, 1).
        {"place 0 1", 1, 1, "EnergyField", Look::Shift},
        // The up tower's water reaches the shifting tower's tile: the water growing there
        // takes the shifted look too; the up tower's own water keeps the usual one.
        {"place 1 0", 1, 1, "WaterField", Look::Shift},
        {"wait 0.1", 1, 0, "WaterField", Look::Normal},
        {"undo", 1, 1, "EnergyField", Look::Shift},
        {"undo", 0, 1, "EnergyField", Look::Normal},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        auto action = SimAction::Parse(s.action, error);
        ASSERT_TRUE(action) << error;
        sim.Perform(*action);
        EXPECT_STREQ(Name(look(s.x, s.y, s.tag)), Name(s.want)) << "at (" << s.x << ", " << s.y << ")";
    }
}

} // namespace
