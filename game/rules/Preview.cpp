#include "game/rules/Preview.h"

#include "game/rules/LevelRules.h"

namespace rules {

Preview Preview::Of(const Board& board, int cell, int type) {
    Preview p;
    if (!board.level || cell < 0 || cell >= Board::kCells || type < 0 || type >= board.level->towerKindCount)
        return p;
    const TowerKind& kind = board.level->towers[static_cast<size_t>(type)];
    const int x = Board::X(cell), y = Board::Y(cell);
    if (kind.Shifts()) {
        // As the turn slides it: +1, or -1 from a tile of water; a diagonal moves the row only.
        const int dir = board.cells[static_cast<size_t>(cell)].power < 0 ? -1 : 1;
        if (kind.shiftX != 0) {
            p.shiftDx = static_cast<int8_t>(dir * kind.shiftX);
            for (int i = 0; i < Board::kWidth; ++i) p.shifted |= 1u << Board::Index(i, y);
        } else {
            p.shiftDy = static_cast<int8_t>(dir * kind.shiftY);
            for (int i = 0; i < Board::kHeight; ++i) p.shifted |= 1u << Board::Index(x, i);
        }
    }
    // The blast reaches the active cells of the pattern, across the edges on a looping board.
    for (const Offset& o : kind.bomb) {
        const int t = board.At(x + o.dx, y - o.dy, true);
        if (t != Board::kNone && board.Active(t)) p.bombed |= 1u << t;
    }
    return p;
}

} // namespace rules
