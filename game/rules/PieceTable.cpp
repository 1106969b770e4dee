#include "game/rules/PieceTable.h"

namespace rules {

namespace {

using K = PieceKind;

// name, blocks building, stops power, holds level, cleared by a bomb, counts deliveries
constexpr std::array<PieceInfo, static_cast<size_t>(K::Count)> kPieces = {{
    {K::House, "house", true, false, false, false, true},
    {K::Rocks, "rocks", true, true, false, true, false},
    {K::ToggleRocks, "toggleRocks", true, false, false, true, false},
    {K::EnemyCrystal, "enemyCrystal", true, true, false, true, false},
    {K::Mine, "mine", true, false, false, false, false},
    {K::Tower, "tower", true, false, false, false, false},
    {K::Creep, "creep", true, false, true, true, false},
    {K::Worm, "worm", true, false, true, false, false},
    {K::Strawberry, "strawberry", false, false, false, false, false},
    {K::Warp, "warp", false, false, false, false, false},
    {K::WarpSwitch, "warpSwitch", true, false, false, false, true},
    {K::EasterStone, "easterStone", false, false, false, false, false},
    {K::FinalSwitch, "finalSwitch", false, false, false, false, false},
}};

static_assert([] {
    for (size_t i = 0; i < kPieces.size(); ++i)
        if (static_cast<size_t>(kPieces[i].kind) != i) return false;
    return true;
}(), "the piece table is in PieceKind order");

} // namespace

const std::array<PieceInfo, static_cast<size_t>(PieceKind::Count)>& PieceTable::All() { return kPieces; }

const PieceInfo& PieceTable::Of(PieceKind kind) { return kPieces[static_cast<size_t>(kind)]; }

std::optional<PieceKind> PieceTable::Named(std::string_view name) {
    for (const PieceInfo& info : kPieces)
        if (info.name == name) return info.kind;
    return std::nullopt;
}

} // namespace rules
