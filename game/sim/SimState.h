#pragma once

#include <nlohmann/json.hpp>

namespace qv {
class GameObject;
}
class Tileset;
namespace rules {
class TurnEvents;
}

// The board part of the simulator's state, read from the board's own objects: each cell's
// power, what each tile holds, the houses and the mines (keys "board", "tiles", "houses" and
// "mines" of the simulator's output).
class SimState {
public:
    using Json = nlohmann::ordered_json;

    static void WriteBoard(Tileset& board, Json& out);
    // The rows of "board": top row first, "E" for 1, "W" for -1, "." for 0, one space apart.
    static Json BoardRows(Tileset& board);
    // The tags of a tile's active direct children that the "has" list names, in child order.
    static Json TileContents(const qv::GameObject& tile);
    // The moves of one turn, in order ("moves" with --trace): rows and columns slid, resources
    // pushed or wobbling, creep grown, worm steps and worms knocked out.
    static Json TurnMoves(const rules::TurnEvents& events);
};
