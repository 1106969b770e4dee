#include "game/rules/Warps.h"

#include "game/rules/TurnPlay.h"

namespace rules {

// A warp switch opens once its house is powered: the switch leaves its cell and a warp entrance
// takes its place, so the cell takes a tower from then on and counts no more units. Only the
// first powering opens it; undo puts the switch back with the rest of the board.
void TurnPlay::OpenWarp(int house, float delay) {
    if (!board_.level->houses[static_cast<size_t>(house)].warpSwitch) return;
    const int cell = board_.houses[static_cast<size_t>(house)].cell;
    Board::Cell& c = board_.cells[static_cast<size_t>(cell)];
    if (!c.Has(PieceKind::WarpSwitch) || !board_.HousePowered(house)) return;
    c.pieces = static_cast<uint16_t>((c.pieces & ~Bit(PieceKind::WarpSwitch)) | Bit(PieceKind::Warp));
    Emit(TurnEvent::Kind::WarpOpened, cell, delay, 0, house);
}

} // namespace rules

namespace rules {

void Warps::RemoveSwitches(Board& board) {
    for (Board::Cell& c : board.cells) c.pieces = static_cast<uint16_t>(c.pieces & ~Bit(PieceKind::WarpSwitch));
}

} // namespace rules
