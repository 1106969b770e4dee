#include "game/rules/Creep.h"

#include <algorithm>

namespace rules {

namespace {

int HouseAt(const Board& board, int cell) {
    for (int h = 0; h < board.houseCount; ++h)
        if (board.houses[static_cast<size_t>(h)].cell == cell) return h;
    return Board::kNone;
}

} // namespace

void Creep::Add(Board& board, int cell) {
    const uint8_t tile = board.cells[static_cast<size_t>(cell)].tile;
    // A piece a bomb cleared from this tile is replaced by the new one, so a tile acts once.
    uint8_t* end = board.creep.data() + board.creepCount;
    uint8_t* kept = std::remove(board.creep.data(), end, tile);
    board.creepCount = static_cast<uint8_t>(kept - board.creep.data());
    if (board.creepCount < Board::kCells) board.creep[board.creepCount++] = tile;
}

void Creep::Spread(Board& board, TurnEvents* events, float delay) {
    // Pieces grown now are listed after these and wait for the next turn.
    const int acting = board.creepCount;
    for (int i = 0; i < acting; ++i) {
        const int cell = board.CellOfTile(board.creep[static_cast<size_t>(i)]);
        if (cell == Board::kNone || !board.cells[static_cast<size_t>(cell)].Has(PieceKind::Creep)) continue;
        const int x = Board::X(cell), y = Board::Y(cell);
        constexpr int kTries[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (const auto& step : kTries) {
            const int to = board.At(x + step[0], y + step[1], true);
            TrySpread(board, cell, to, events, delay);
        }
    }
}

bool Creep::TrySpread(Board& board, int from, int to, TurnEvents* events, float delay) {
    if (to == Board::kNone || !board.Active(to)) return false;
    Board::Cell& c = board.cells[static_cast<size_t>(to)];
    if (c.Has(PieceKind::Creep) || board.HasRocks(to) || c.Has(PieceKind::Worm)) return false;
    if (board.HasTower(to)) {
        // House towers do not stop creep on house-building levels; they only look creeped.
        if (!board.level->houseBuilding || c.Has(PieceKind::Mine)) return false;
        Record(events, TurnEvent::Kind::TowerCreeped, to, delay);
    }
    int house = Board::kNone;
    if (c.Has(PieceKind::House) || c.Has(PieceKind::WarpSwitch)) {
        house = HouseAt(board, to);
        if (house != Board::kNone) {
            if (board.HousePowered(house)) return false;
            board.houses[static_cast<size_t>(house)].creeped = true;
        }
    }
    c.pieces |= Bit(PieceKind::Creep);
    c.power = 0; // the creep wipes the tile's resource
    Add(board, to);
    Record(events, TurnEvent::Kind::CreepSpread, from, delay, to, 0, 0, house == Board::kNone ? 0 : house, 0,
           house != Board::kNone);
    return true;
}

} // namespace rules
