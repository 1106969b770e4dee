#pragma once

#include <cstdint>

namespace rules {

// One thing that happened during a turn, with its time in seconds from the moment the tower
// was built (what the scene waits before showing it).
struct TurnEvent {
    enum class Kind : uint8_t {
        TowerBuilt,         // cell, value = tower type
        StrawberryCollected, // cell
        WarpEntered,        // cell
        TileReached,        // cell, value = the power that reached it, took = its level changed,
                            // other = who sent it (0 the tower built, 1 + m mine m)
        MineFired,          // cell, index = mine
        MineLinked,         // cell of the mine switched on, index = mine, other = the mine that did it
        MineUnlinked,       // the same, for a link that water removed
        HouseDelivery,      // cell, index = house, value = the unit's type
        UnwantedDelivery,   // the same, for a unit no need of the unpowered house wants
        MarkerLit,          // cell, index = house, other = marker
        MarkerOut,          // the same, for a marker that goes out
        HousePowered,       // cell, index = house
        StoneLit,           // cell: an easter stone or the final switch lit up
        CellBlasted,        // cell, index = the tile there: one step of a bomb's pattern hit it;
                            // took = the blast shows there (it clears something, or this bomb
                            // cleared it at an earlier step)
        ObstaclesCleared,   // cell: a bomb cleared rocks, crystals or creep there
        TowerGone,          // cell: the bomb tower left the board
        RocksToggled,       // every switchable rock flipped
        WarpOpened,         // cell, index = house: a powered warp switch gave way to a warp entrance
        SpreadDone,         // cell of the player's tower: its own spread has had its time
        TilesShifted,       // cell = the shifting tower's cell, (value, dy) = the slide: its row or column moved
        WindGust,           // the wind starts blowing (its pushes follow 0.9 s later)
        ResourcePushed,     // cell -> to: the resource tile swapped places with the free tile downwind
        PushFailed,         // cell: the resource could not move and wobbles towards (value, dy)
        CreepSpread,        // cell -> to: a creep piece grew; took = a house there is creeped (index)
        TowerCreeped,       // cell: creep grew over a house tower (house-building levels)
        WormStep,           // index = worm, cell -> to: its head ate its way there, other = the step
        WormKnockedOut,     // index = worm, cell = where the bomb hit it
        CreepMarked,        // cell: a player's power marked the tile with creep (creep-interface levels)
    };

    Kind kind = Kind::TowerBuilt;
    int8_t cell = -1;
    int8_t value = 0;
    uint8_t index = 0;
    uint8_t other = 0;
    bool took = false;
    int8_t to = -1; // the second cell of a move
    int8_t dy = 0;  // with value as dx: a direction
    float delay = 0;

    bool operator==(const TurnEvent&) const = default;
};

} // namespace rules
