/*
 * Answers questions about a board without changing it: what blocks a cell, where a tower may go,
 * which houses are supplied, what the tray offers and whether the level is over. CanBuild rests on
 * IsBlocked and HasRocks, and IsWon on HousePowered or the goals. Cell and house arguments are
 * used as indexes unchecked, so kNone must not be passed.
 */
#include "game/rules/Board.h"

#include "game/rules/Goals.h"
#include "game/rules/PieceTable.h"

namespace rules {

namespace {

// The pointer to member picks which yes/no column of the piece table to gather into one set of
// bits.
uint16_t MaskOf(bool PieceInfo::*flag) {
    uint16_t mask = 0;
    for (const PieceInfo& info : PieceTable::All())
        if (info.*flag) mask |= Bit(info.kind);
    return mask;
}

} // namespace

bool Board::HasTower(int cell) const {
    const Cell& c = cells[static_cast<size_t>(cell)];
    return c.tower != 0 || c.Has(PieceKind::Tower) || c.Has(PieceKind::Mine);
}

int Board::WormAt(int cell) const {
    // Worms are stored by tile, so the cell is first turned into the tile standing on it now.
    const uint8_t tile = cells[static_cast<size_t>(cell)].tile;
    for (int w = 0; w < wormCount; ++w) {
        const Worm& worm = worms[static_cast<size_t>(w)];
        if (worm.out) continue;
        for (int i = 0; i < worm.length; ++i)
            if (worm.tiles[static_cast<size_t>(i)] == tile) return w;
    }
    return kNone;
}

bool Board::HasRocks(int cell) const {
    const Cell& c = cells[static_cast<size_t>(cell)];
    return c.Has(PieceKind::Rocks) || c.Has(PieceKind::EnemyCrystal) ||
           (c.Has(PieceKind::ToggleRocks) && (c.flags & ToggleBlocking));
}

bool Board::IsBlocked(int cell) const {
    // Built once, on the first call. The switchable rock is taken out because its bit alone
    // doesn't tell whether it blocks; HasRocks checks its flag.
    static const uint16_t blocking = MaskOf(&PieceInfo::blocksBuilding) & ~Bit(PieceKind::ToggleRocks);
    const Cell& c = cells[static_cast<size_t>(cell)];
    return c.tower != 0 || (c.pieces & blocking) != 0 || HasRocks(cell);
}

bool Board::CanBuild(int cell) const {
    const Cell& c = cells[static_cast<size_t>(cell)];
    // Comes first, so a warp needs neither power nor a free cell.
    if (c.Has(PieceKind::Warp)) return true;
    return !IsBlocked(cell) && c.power != 0;
}

bool Board::HousePowered(int house) const {
    const House& h = houses[static_cast<size_t>(house)];
    const LevelRules::HouseNeeds& needs = level->houses[static_cast<size_t>(house)];
    // Without markers the type doesn't matter: a count of 3 is met by 1 energy and 2 water.
    if (!needs.HasMarkers()) return h.Received() >= needs.count;
    if (h.creeped) return false;
    // With markers each type must suffice: 3 energy don't meet 2 energy and 1 water. The sum must
    // also equal the count, so every need has a type.
    return h.energy >= needs.Needing(1) && h.water >= needs.Needing(-1) &&
           needs.Needing(1) + needs.Needing(-1) == needs.count;
}

uint8_t Board::LitMarkers(int house) const {
    const House& h = houses[static_cast<size_t>(house)];
    const LevelRules::HouseNeeds& needs = level->houses[static_cast<size_t>(house)];
    if (!needs.HasMarkers() || h.creeped) return 0;
    // Each unit claims the first unclaimed need of its type, so the first `energy` energy needs
    // and the first `water` water needs are lit.
    uint8_t lit = 0;
    // Needs 1, -1, 1 with 2 energy and no water light bits 0 and 2, giving 5.
    int energy = h.energy, water = h.water;
    for (int i = 0; i < needs.count; ++i) {
        int8_t need = needs.needs[static_cast<size_t>(i)];
        if (need == 1 && energy > 0) {
            --energy;
            lit |= static_cast<uint8_t>(1u << i);
        } else if (need == -1 && water > 0) {
            --water;
            lit |= static_cast<uint8_t>(1u << i);
        }
    }
    return lit;
}

int Board::Offered() const {
    if (!level || level->sequenceCount == 0) return kNone;
    // A looping tray repeats its sequence: with 7 boxes and 3 towers, position 5 offers entry 5 %
    // 3 = 2. The zero test above also protects this remainder.
    int available = level->loopTowers ? level->trayBoxes : level->sequenceCount;
    if (trayNext >= available) return kNone;
    return level->sequence[static_cast<size_t>(trayNext % level->sequenceCount)];
}

bool Board::IsWon() const {
    if (!level) return false;
    // A house-building level is won by its goals, once every tower of the tray is built.
    if (level->houseBuilding) return built == level->allTowers && Goals::AllMet(*this);
    // Without this, a level with no houses would pass the loop and count as won.
    if (houseCount == 0) return false;
    for (int h = 0; h < houseCount; ++h) {
        // Warp-switch houses aren't needed for the win.
        if (level->houses[static_cast<size_t>(h)].warpSwitch) continue;
        if (!HousePowered(h)) return false;
    }
    return true;
}

bool Board::SecretEndingStarted() const {
    if (!level || !level->finalLevel || !level->statuesLit) return false;
    for (const Cell& c : cells)
        if (c.Has(PieceKind::FinalSwitch) && (c.flags & StoneLit)) return true;
    return false;
}

} // namespace rules
