#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}
class Tileset;

// The level's history for undo: the board's power levels and the houses' received units as the
// level opened and after each settled turn. The board model keeps its own boards; where the
// board has a model, a restored state takes the tiles' power levels from it.
class TurnHistory {
public:
    // powerLvl of the tile at [row list][position in the row] of the board's authored rows, so
    // a tile keeps its element when tiles are shifted.
    using BoardSnapshot = std::array<std::array<int32_t, 5>, 4>;
    // A copy of each house's currentResources, in the level controller's `houses` order.
    using HouseSnapshot = std::vector<std::vector<int32_t>>;

    std::vector<BoardSnapshot> backHistory;
    std::vector<HouseSnapshot> houseHistory;

    void Clear();
    size_t size() const { return backHistory.size(); }
    // Records the state now.
    void Save(const Tileset* board, const std::vector<qv::Ref<qv::GameObject>>& houses);
    // Drops the states after the first `keep`; whether the state to go back to is there.
    bool KeepFirst(size_t keep);
    // Puts the last state back quietly: each tile's power level, each house's units.
    void Restore(Tileset* board, const std::vector<qv::Ref<qv::GameObject>>& houses) const;
};
