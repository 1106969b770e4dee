#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/rules/Pattern.h"
#include "game/rules/TowerKind.h"

namespace rules {

// The fixed part of one level, shared by every board of that level and never changed by a
// move: the tower types, the tray's sequence, the level's switches and timings, what each
// house needs and each mine's pattern. A board refers to it; whoever builds a board keeps its
// rules alive as long as the board (undo copies the board, never the rules).
struct LevelRules {
    static constexpr int kTowerKinds = 8;
    static constexpr int kSequence = 5;
    static constexpr int kMaxHouses = 20;
    static constexpr int kMaxMines = 20;
    static constexpr int kMaxNeeds = 8;
    static constexpr int kMaxGoals = 8;
    static constexpr int kMaxWorms = 4;
    static constexpr int kMaxWormLength = 8;

    struct HouseNeeds {
        std::array<int8_t, kMaxNeeds> needs{}; // 1 energy, -1 water, in marker order
        uint8_t count = 0;
        bool ignoreType = false;
        bool warpSwitch = false; // a warp switch counts like a house but does not decide a win
        uint8_t energyNeeds = 0, waterNeeds = 0; // the needs counted by type

        // Sets the needs and their counts.
        bool Set(const int8_t* values, int n, bool ignore);

        // Markers exist for 1 to 3 needs of counted types; without them only the number of
        // units received counts.
        bool HasMarkers() const { return !ignoreType && count >= 1 && count <= 3; }
        int Needing(int type) const { return type > 0 ? energyNeeds : type < 0 ? waterNeeds : 0; }
    };

    // Tower types by the tray's numbering: 0 arc, 1 up, 2 side, 3 horizontal, 4 vertical,
    // 5 bomb, 6 house; as many as the tower templates give.
    std::array<TowerKind, kTowerKinds> towers{};
    uint8_t towerKindCount = 0;

    // The tray: the level's tower types in hand-out order; a looping tray repeats them for
    // `trayBoxes` towers.
    std::array<int8_t, kSequence> sequence{};
    uint8_t sequenceCount = 0;
    bool loopTowers = false;
    uint8_t trayBoxes = 25;

    bool edgeLoop = false;
    bool houseBuilding = false;
    // A house-building level's goals (house levels 1 to 3), in panel order.
    std::array<int8_t, kMaxGoals> goals{};
    uint8_t goalCount = 0;
    // Towers the player must have built before a house-building level counts as won: the
    // tray's slots, or 20 for a looping tray.
    uint8_t allTowers = 0;
    bool creepInterface = false;
    int8_t windX = 0, windY = 0;

    // The level holds the final-level script, so its final switch can start the secret ending;
    // it does once every statue is lit (every easter stone of the campaign found), which the
    // player's progress decides, not the level.
    bool finalLevel = false;
    bool statuesLit = false;

    // Spread time of a player's tower over fewer than 5 cells and over 5 or more.
    float delayPowerFx = 0.6f;
    float delayPowerLargeFx = 1.2f;

    std::array<HouseNeeds, kMaxHouses> houses{};
    std::array<Pattern, kMaxMines> minePatterns{};

    // Each worm's place in the turn order and the steps its head takes per turn, by the worm's
    // index on the board; `wormOrder` lists the worms in the order they act (ascending turn
    // order, the level's order among equals).
    struct WormRules {
        int16_t turnOrder = 0;
        uint16_t moveCount = 2;
    };
    std::array<WormRules, kMaxWorms> worms{};
    std::array<uint8_t, kMaxWorms> wormOrder{};

    // The designer's resource fields, by cell index (x + 5 * y): 1 energy, -1 water, 0 none.
    std::array<int8_t, 20> fields{};
};

} // namespace rules
