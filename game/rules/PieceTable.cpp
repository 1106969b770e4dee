/*
 * Holds the constant table that gives each piece kind its names, level-file keys, slot and rule
 * flags, and answers lookups in it. Finding an entry by kind is a plain array index, so the
 * table's order has to follow the enum; finding one by name scans the entries. The accepted keys
 * are kept as one space-separated string that is split on each query, without allocating.
 */
#include "game/rules/PieceTable.h"

namespace rules {

namespace {

using K = PieceKind;

// name, template, tag, level-file keys, slot,
// blocks building, stops power, holds level, cleared by a bomb, counts deliveries
constexpr std::array<PieceInfo, static_cast<size_t>(K::Count)> kPieces = {{
    {K::House, "house", "board/house", "House", "needs size creep ignoreType rocket", K::House,
     true, false, false, false, true},
    {K::Rocks, "rocks", "board/rocks", "Blocker", "", K::Rocks, true, true, false, true, false},
    {K::ToggleRocks, "toggleRocks", "board/toggle_rocks", "Blocker", "blocking", K::ToggleRocks,
     true, false, false, true, false},
    {K::EnemyCrystal, "enemyCrystal", "board/enemy_crystal", "Blocker", "", K::EnemyCrystal,
     true, true, false, true, false},
    {K::Mine, "mine", "board/mine", "Tower", "pattern", K::Tower, true, false, false, false, false},
    {K::Tower, "tower", "", "Tower", "type", K::Tower, true, false, false, false, false},
    {K::Creep, "creep", "board/creep", "Creep", "", K::Creep, true, false, true, true, false},
    {K::Worm, "worm", "board/worm", "Worm", "cells turnOrder moveCount", K::Worm,
     true, false, true, false, false},
    {K::Strawberry, "strawberry", "board/strawberry", "Strawberry", "", K::Strawberry,
     false, false, false, false, false},
    {K::Warp, "warp", "board/warp", "Untagged", "number", K::Warp, false, false, false, false, false},
    {K::WarpSwitch, "warpSwitch", "board/warp_switch", "House", "number needs forceEnabled", K::House,
     true, false, false, false, true},
    {K::EasterStone, "easterStone", "board/easter_stone", "Untagged", "", K::EasterStone,
     false, false, false, false, false},
    {K::FinalSwitch, "finalSwitch", "board/final_switch", "Untagged", "", K::FinalSwitch,
     false, false, false, false, false},
}};

// Of() indexes by enum value, so an entry out of place would silently hand one kind another's
// rules; this stops the build instead.
static_assert([] {
    for (size_t i = 0; i < kPieces.size(); ++i)
        if (static_cast<size_t>(kPieces[i].kind) != i) return false;
    return true;
}(), "the piece table is in PieceKind order");

} // namespace

const std::array<PieceInfo, static_cast<size_t>(PieceKind::Count)>& PieceTable::All() { return kPieces; }

// The index is unchecked: `kind` must be a real piece, not Count.
const PieceInfo& PieceTable::Of(PieceKind kind) { return kPieces[static_cast<size_t>(kind)]; }

// Compares whole words: with keys "cells turnOrder moveCount", "turnOrder" matches on the second
// pass, while "turn" never does.
bool PieceInfo::TakesKey(std::string_view key) const {
    std::string_view rest = keys;
    while (!rest.empty()) {
        const size_t end = rest.find(' ');
        // For the last word `end` is npos, and substr then takes all that is left.
        if (rest.substr(0, end) == key) return true;
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

std::optional<PieceKind> PieceTable::Named(std::string_view name) {
    for (const PieceInfo& info : kPieces)
        if (info.name == name) return info.kind;
    // An unknown name is an ordinary result here, so the caller has to test for it.
    return std::nullopt;
}

} // namespace rules
