#include "game/rules/Worms.h"

namespace rules {

int Worms::StartDirection(const Board& board, int worm, int dir) {
    const Board::Worm& w = board.worms[static_cast<size_t>(worm)];
    if (w.length < 2) return dir;
    const int head = board.CellOfTile(w.tiles[0]), body = board.CellOfTile(w.tiles[1]);
    if (head == Board::kNone || body == Board::kNone) return dir;
    const int dx = Board::X(head) - Board::X(body), dy = Board::Y(head) - Board::Y(body);
    // A difference of 2 or more is a neighbour across a wrapping edge. A worm lying in a row
    // first looks back at its own body, so it turns clockwise from there.
    if (dx == 1 || dx <= -2) return 3;
    if (dx == -1 || dx >= 2) return 1;
    if (dy == 1 || dy <= -2) return 0;
    if (dy == -1 || dy >= 2) return 2;
    return dir;
}

int Worms::Target(const Board& board, int worm, uint32_t targets, int& dir) {
    const int head = board.CellOfTile(board.worms[static_cast<size_t>(worm)].tiles[0]);
    if (head == Board::kNone) return Board::kNone;
    int d = dir;
    for (int tries = 0; tries < 4; ++tries, d = (d + 1) % 4) {
        const int to = board.At(Board::X(head) + kMoves[d][0], Board::Y(head) + kMoves[d][1], true);
        if (to == Board::kNone || !board.Active(to) || (targets & (1u << to))) continue;
        if (board.IsBlocked(to) || board.cells[static_cast<size_t>(to)].power == 0) continue;
        dir = d;
        return to;
    }
    return Board::kNone;
}

void Worms::Step(Board& board, int worm, int target) {
    Board::Worm& w = board.worms[static_cast<size_t>(worm)];
    Board::Cell& eaten = board.cells[static_cast<size_t>(target)];
    eaten.power = 0;
    // Each piece steps onto the tile the one in front of it left; the tail's old tile is free.
    const int tail = board.CellOfTile(w.tiles[static_cast<size_t>(w.length - 1)]);
    if (tail != Board::kNone)
        board.cells[static_cast<size_t>(tail)].pieces &= static_cast<uint16_t>(~Bit(PieceKind::Worm));
    for (int i = w.length - 1; i > 0; --i) w.tiles[static_cast<size_t>(i)] = w.tiles[static_cast<size_t>(i - 1)];
    w.tiles[0] = eaten.tile;
    eaten.pieces |= Bit(PieceKind::Worm);
}

void Worms::Play(Board& board, int turn, TurnEvents* events, float delay) {
    // Tiles some head chose this turn; no two heads take the same tile.
    uint32_t targets = 0;
    for (int i = 0; i < board.wormCount; ++i) {
        const int worm = board.level->wormOrder[static_cast<size_t>(i)];
        Board::Worm& w = board.worms[static_cast<size_t>(worm)];
        if (w.out || w.length == 0) continue;
        if (turn == 0) w.dir = static_cast<int8_t>(StartDirection(board, worm, w.dir));
        const int moves = board.level->worms[static_cast<size_t>(worm)].moveCount;
        for (int step = 0; step < moves; ++step) {
            int dir = w.dir;
            const int target = Target(board, worm, targets, dir);
            if (target == Board::kNone) break;
            w.dir = static_cast<int8_t>(dir);
            targets |= 1u << target;
            const int from = board.CellOfTile(w.tiles[0]);
            Step(board, worm, target);
            Record(events, TurnEvent::Kind::WormStep, from, delay + kStep * static_cast<float>(step), target, 0, 0,
                   worm, step);
        }
    }
}

void Worms::KnockOut(Board& board, int cell, TurnEvents* events, float delay) {
    const int worm = board.WormAt(cell);
    if (worm == Board::kNone) return;
    Board::Worm& w = board.worms[static_cast<size_t>(worm)];
    if (w.out) return;
    w.out = true;
    // The pieces leave the board: their tiles are no longer blocked.
    for (int i = 0; i < w.length; ++i) {
        const int at = board.CellOfTile(w.tiles[static_cast<size_t>(i)]);
        if (at != Board::kNone) board.cells[static_cast<size_t>(at)].pieces &= static_cast<uint16_t>(~Bit(PieceKind::Worm));
    }
    Record(events, TurnEvent::Kind::WormKnockedOut, cell, delay, -1, 0, 0, worm);
}

} // namespace rules
