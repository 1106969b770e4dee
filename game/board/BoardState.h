#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/LevelRules.h"
#include "game/rules/Placement.h"
#include "game/rules/Refusal.h"
#include "game/rules/Rules.h"

// The board model of the level on screen: the level's fixed rules, the board it opened with,
// the board now, and the board before each placement, which undo puts back. The scene's board
// component holds it; the move command checks and plays every placement on it.
class BoardState {
public:
    // `openingEvents`: how the level opened (its fields taking their levels, its own towers
    // built and spreading), which the board plays when it is built.
    BoardState(std::unique_ptr<rules::LevelRules> levelRules, const rules::Board& opening,
               const rules::TurnEvents& openingEvents = {});
    BoardState(const BoardState&) = delete;
    BoardState& operator=(const BoardState&) = delete;

    const rules::LevelRules& levelRules() const { return *rules_; }
    const rules::Board& opening() const { return opening_; }
    const rules::Board& now() const { return now_; }
    const rules::TurnEvents& openingEvents() const { return openingEvents_; }
    // Placements played and not undone.
    size_t depth() const { return before_.size(); }
    // The board before each of them, the opening one first: what each undo puts back.
    const std::vector<rules::Board>& before() const { return before_; }

    // Whether the tray's tower may go where `move` says; the refusal (R1 to R4) or none.
    rules::CheckResult Check(const rules::Placement& move) const { return rules::Rules::Check(now_, move); }
    // Plays the placement: the settled board becomes the board now and the turn's events are
    // kept in lastTurn(). A refused move changes nothing and is kept as the last turn with its
    // refusal.
    const rules::Turn& Apply(const rules::Placement& move);
    const rules::Turn& lastTurn() const { return turn_; }
    // Puts back the board from before the last placement; false when there is none. Whether
    // the level allows it (rules::Board::UndoAllowed) is the caller's to ask. With `undone`,
    // that placement's turn is given too (played again from the board put back), so the scene
    // can take back what the turn moved and cleared.
    bool Undo(rules::Turn* undone = nullptr);
    // Back to the opening board.
    void Restart();
    // Whether the final level's statues are lit: the player's progress says so when the level
    // opens, and the lit final switch then starts the secret ending.
    void SetStatuesLit(bool lit) { rules_->statuesLit = lit; }

private:
    std::unique_ptr<rules::LevelRules> rules_;
    rules::Board opening_;
    rules::TurnEvents openingEvents_;
    rules::Board now_;
    std::vector<rules::Board> before_;
    std::vector<rules::Placement> moves_; // the placement played on each board of before_
    rules::Turn turn_;
};
