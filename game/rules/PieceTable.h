#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "game/rules/PieceKind.h"

namespace rules {

// One entry per piece kind: its name in level files and in sim's output, how the scene makes
// and finds it, the level-file keys it takes, and the rule hooks the board model reads. A new
// piece kind is one entry here plus whatever rule and view of its own it brings.
struct PieceInfo {
    PieceKind kind;
    std::string_view name;
    // The template its scene object is made from; empty for a pre-placed tower, which is made
    // from the tower template of its type.
    std::string_view templateName;
    // The tag of its scene object, by which a tile finds it.
    std::string_view tag;
    // The keys a level file may give it besides "kind" and "at", separated by spaces.
    std::string_view keys;
    // A cell holds at most one piece of each slot (a house and a warp switch share one, so do a
    // mine and a tower).
    PieceKind slot;
    // A tower may not be built on its cell (while the piece is there and, for switchable
    // rocks, blocking).
    bool blocksBuilding;
    // Power does not change its cell's level, unless a switchable rock also stands there
    // (fixed rocks and enemy crystals).
    bool stopsPower;
    // Power does not change its cell's level, whatever else stands there (creep, worms).
    bool holdsLevel;
    // A bomb blast takes it off the board (until the blast is undone).
    bool clearedByBomb;
    // It counts each unit of power that reaches its cell (houses and warp switches).
    bool countsDeliveries;

    // Whether `key` is one of `keys`.
    bool TakesKey(std::string_view key) const;
};

class PieceTable {
public:
    static const std::array<PieceInfo, static_cast<size_t>(PieceKind::Count)>& All();
    static const PieceInfo& Of(PieceKind kind);
    // The kind with this level-file name, or none.
    static std::optional<PieceKind> Named(std::string_view name);
};

} // namespace rules
