/*
 * Solves the boards from the newest back to the oldest and answers with the first one solved,
 * which keeps the number of undos smallest.
 */
#include "game/solver/HintSearch.h"

HintAnswer HintSearch::Find(const std::vector<rules::Board>& history, uint64_t stateLimit) {
    HintAnswer answer;
    if (history.empty() || history.back().IsWon()) return answer;
    // Where undo is refused, only the board as it stands can still be played.
    const size_t reachable = history.back().UndoAllowed() ? history.size() : 1;
    for (size_t undos = 0; undos < reachable; ++undos) {
        // With 4 boards, undos 0 solves index 3 and undos 2 solves index 1.
        const Solver::Result result = Solver::Solve(history[history.size() - 1 - undos], stateLimit);
        if (!result.solved) continue;
        if (undos == 0) {
            answer.kind = HintAnswer::Kind::Place;
            answer.x = rules::Board::X(result.cells.front());
            answer.y = rules::Board::Y(result.cells.front());
        } else {
            answer.kind = HintAnswer::Kind::Undo;
            answer.undos = static_cast<int>(undos);
        }
        return answer;
    }
    return answer;
}
