#include "game/rules/Shifting.h"

namespace rules {

namespace {

int Ring(int i, int size) { return ((i % size) + size) % size; }

std::array<int8_t, Board::kCells> Unmoved() {
    std::array<int8_t, Board::kCells> to{};
    for (int cell = 0; cell < Board::kCells; ++cell) to[static_cast<size_t>(cell)] = static_cast<int8_t>(cell);
    return to;
}

} // namespace

void TileMoves::Permute(Board& board, const std::array<int8_t, Board::kCells>& to) {
    std::array<Board::Cell, Board::kCells> moved{};
    for (int cell = 0; cell < Board::kCells; ++cell)
        moved[static_cast<size_t>(to[static_cast<size_t>(cell)])] = board.cells[static_cast<size_t>(cell)];
    board.cells = moved;
    // Houses and mines are known by cell; creep and worms by tile, so they follow on their own.
    for (int h = 0; h < board.houseCount; ++h) {
        uint8_t& cell = board.houses[static_cast<size_t>(h)].cell;
        cell = static_cast<uint8_t>(to[cell]);
    }
    for (int m = 0; m < board.mineCount; ++m) {
        uint8_t& cell = board.mines[static_cast<size_t>(m)].cell;
        cell = static_cast<uint8_t>(to[cell]);
    }
}

void TileMoves::ShiftLine(Board& board, int cell, int dx, int dy, TurnEvents* events, float delay) {
    std::array<int8_t, Board::kCells> to = Unmoved();
    // A diagonal slide moves the row only.
    if (dx != 0) {
        const int y = Board::Y(cell);
        for (int x = 0; x < Board::kWidth; ++x)
            to[static_cast<size_t>(Board::Index(x, y))] = static_cast<int8_t>(Board::Index(Ring(x + dx, Board::kWidth), y));
        dy = 0;
    } else if (dy != 0) {
        const int x = Board::X(cell);
        for (int y = 0; y < Board::kHeight; ++y)
            to[static_cast<size_t>(Board::Index(x, y))] = static_cast<int8_t>(Board::Index(x, Ring(y + dy, Board::kHeight)));
    } else {
        return;
    }
    Permute(board, to);
    Record(events, TurnEvent::Kind::TilesShifted, cell, delay, -1, dx, dy);
}

bool TileMoves::PushOne(Board& board, int ox, int oy, int dx, int dy, uint32_t& moved, TurnEvents* events,
                        float delay) {
    const int from = Board::Index(ox, oy);
    const Board::Cell& s = board.cells[static_cast<size_t>(from)];
    if (s.power == 0 || !board.Active(from)) return false;
    // On a wrapping board a resource pushed over the edge lands where the visit has yet to come;
    // it moves once per push all the same.
    if (moved & (1u << s.tile)) return false;
    // A resource held down by a tower, a house, rocks, creep or a worm stays without a wobble.
    if (board.IsBlocked(from)) return false;
    int x = ox + dx, y = oy + dy;
    if (board.level->edgeLoop) {
        if (x < 0 || x >= Board::kWidth) x = Ring(x, Board::kWidth);
        if (y < 0 || y >= Board::kHeight) y = Ring(y, Board::kHeight);
    }
    const int dest = board.At(x, y, false);
    if (dest == Board::kNone || !board.Active(dest) || board.IsBlocked(dest) ||
        board.cells[static_cast<size_t>(dest)].power != 0) {
        Record(events, TurnEvent::Kind::PushFailed, from, delay, -1, dx, dy);
        return false;
    }
    std::array<int8_t, Board::kCells> to = Unmoved();
    to[static_cast<size_t>(from)] = static_cast<int8_t>(dest);
    to[static_cast<size_t>(dest)] = static_cast<int8_t>(from);
    moved |= 1u << s.tile;
    Permute(board, to);
    Record(events, TurnEvent::Kind::ResourcePushed, from, delay, dest, dx, dy);
    return true;
}

void TileMoves::PushResources(Board& board, int dx, int dy, TurnEvents* events, float delay) {
    uint32_t moved = 0; // by tile
    if (dx != 0) {
        // Rows, each from its downwind end; a diagonal wind is visited like this too.
        for (int oy = 0; oy < Board::kHeight; ++oy)
            for (int i = 0; i < Board::kWidth; ++i)
                PushOne(board, dx > 0 ? Board::kWidth - 1 - i : i, oy, dx, dy, moved, events, delay);
    } else if (dy != 0) {
        for (int ox = 0; ox < Board::kWidth; ++ox)
            for (int i = 0; i < Board::kHeight; ++i)
                PushOne(board, ox, dy > 0 ? Board::kHeight - 1 - i : i, 0, dy, moved, events, delay);
    }
}

} // namespace rules
