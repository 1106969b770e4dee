#include "game/rules/Rules.h"

#include "game/rules/Creep.h"
#include "game/rules/TurnPlay.h"
#include "game/rules/Worms.h"

#include <cstddef>

namespace rules {

namespace {

// The turn plays `kTurnMargin` after the build's effects; switchable rocks flip 0.7 s into it.
constexpr float kTurnMargin = 0.2f;
constexpr float kRocksToggle = 0.7f;
constexpr float kAll = 1e9f; // later than any delayed step of a build

} // namespace

Board Rules::Open(const Board& layout, TurnEvents* events) {
    Board board = layout;
    TurnPlay play(board, events);
    // Tiles set up row by row from the top, then the level's towers column by column.
    for (int y = Board::kHeight - 1; y >= 0; --y)
        for (int x = 0; x < Board::kWidth; ++x) {
            int cell = Board::Index(x, y);
            int field = board.level->fields[static_cast<size_t>(cell)];
            if (field != 0) play.Init(cell, field);
        }
    for (int x = 0; x < Board::kWidth; ++x)
        for (int y = 0; y < Board::kHeight; ++y) {
            int cell = Board::Index(x, y);
            const Board::Cell& c = board.cells[static_cast<size_t>(cell)];
            const int type = c.tower - 1;
            if (c.Has(PieceKind::Tower) && type >= 0 && type < board.level->towerKindCount &&
                board.level->towers[static_cast<size_t>(type)].worksWhenPreplaced) {
                play.Build(cell, type, false);
                play.Settle(kAll);
            }
        }
    return board;
}

CheckResult Rules::Check(const Board& board, const Placement& move) {
    CheckResult result;
    if (board.IsWon()) {
        result.refusal = Refusal::LevelWon;
        return result;
    }
    if (board.InWarp()) {
        result.refusal = Refusal::WarpTaken;
        return result;
    }
    if (board.SecretEndingStarted()) {
        result.refusal = Refusal::EndingStarted;
        return result;
    }
    const int type = board.Offered();
    if (type == Board::kNone || type >= board.level->towerKindCount) {
        result.refusal = Refusal::NothingOffered;
        return result;
    }
    if (move.overInterface) {
        result.refusal = Refusal::OverInterface;
        return result;
    }
    const int cell = board.At(move.x, move.y, true);
    if (cell == Board::kNone || !board.Active(cell)) {
        result.refusal = Refusal::NoTile;
        return result;
    }
    result.cell = static_cast<int8_t>(cell);
    if (move.forceReturn || !board.CanBuild(cell)) {
        result.refusal = Refusal::TileRefuses;
        return result;
    }
    if (TurnPlay::FindCrystals(board, cell, board.level->towers[static_cast<size_t>(type)].power, result))
        result.refusal = Refusal::EnemyInRange;
    return result;
}

namespace {

Board PlayTurn(const Board& board, const Placement& move, TurnEvents* events, float* duration) {
    if (events) events->Clear();
    if (duration) *duration = 0;
    if (Rules::Check(board, move)) return board;
    Board next = board;
    TurnPlay play(next, events);
    const int cell = next.At(move.x, move.y, true);
    const float d = play.Build(cell, board.Offered(), true);
    if (duration) *duration = d;
    if (next.built < 255) ++next.built;
    if (next.enteredWarp != Board::kNone) return next;
    // What the build does before its turn is played: a bomb tower still stands when the
    // enemies act 0.2 s after a one-second build, and leaves at 1.5 s.
    play.Settle(d + kTurnMargin);
    // The enemies act when the turn is played: every creep piece, then the worms.
    const int turnId = next.turn;
    ++next.turn;
    ++next.trayNext;
    Creep::Spread(next, events, d + kTurnMargin);
    Worms::Play(next, turnId, events, d + kTurnMargin);
    play.Settle(kAll);
    play.ToggleRocks(d + kTurnMargin + kRocksToggle);
    return next;
}

} // namespace

Board Rules::Apply(const Board& board, const Placement& move, TurnEvents& events, float* duration) {
    return PlayTurn(board, move, &events, duration);
}

Board Rules::Play(const Board& board, const Placement& move) { return PlayTurn(board, move, nullptr, nullptr); }

Turn Rules::Apply(const Board& board, const Placement& move) {
    Turn turn;
    turn.check = Check(board, move);
    turn.board = Apply(board, move, turn.events, &turn.duration);
    return turn;
}

} // namespace rules
