/*
 * Keeps a level's play as a stack of boards. A placement that passes the check pushes the board it
 * was made on and the move itself, undo pops both, and restart empties them. The two lists grow
 * and shrink together, so an entry in one has its partner in the other.
 */
#include "game/board/BoardState.h"

#include <utility>

BoardState::BoardState(std::unique_ptr<rules::LevelRules> levelRules, const rules::Board& opening,
                       const rules::TurnEvents& openingEvents)
    : rules_(std::move(levelRules)), opening_(opening), openingEvents_(openingEvents) {
    // The boards refer to the rules this object now owns.
    opening_.level = rules_.get();
    // Copied only after the level pointer is set, so this board refers to the owned rules too.
    now_ = opening_;
}

const rules::Turn& BoardState::Apply(const rules::Placement& move) {
    turn_.check = rules::Rules::Check(now_, move);
    if (turn_.check) {
        turn_.events.Clear();
        turn_.duration = 0;
        turn_.board = now_;
        return turn_;
    }
    before_.push_back(now_);
    moves_.push_back(move);
    now_ = rules::Rules::Apply(now_, move, turn_.events, &turn_.duration);
    turn_.board = now_;
    return turn_;
}

bool BoardState::Undo(rules::Turn* undone) {
    if (before_.empty()) return false;
    now_ = before_.back();
    before_.pop_back();
    const rules::Placement move = moves_.back();
    moves_.pop_back();
    // The earlier board is already back, so playing the popped move on it gives the undone turn
    // and leaves the current board alone.
    if (undone) {
        undone->check = {};
        undone->board = rules::Rules::Apply(now_, move, undone->events, &undone->duration);
    }
    return true;
}

void BoardState::Restart() {
    before_.clear();
    moves_.clear();
    now_ = opening_;
}
