#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/rules/Board.h"
#include "game/rules/Rules.h"
#include "game/sim/Simulator.h"

// One level open in the game scene through the simulator, beside the board model's own board of
// the same level, played alike: each action goes to the scene (the move command, or with
// `pointer` the pointer dragging the tower from its button) and to the model (Rules::Apply and
// its undo), and Differences() names every field in which the two settled boards part.
class ModelTwin {
public:
    // `assets`: the content folder the scene is read from.
    ModelTwin(std::string assets, std::string levelFile, bool pointer);
    ~ModelTwin();
    ModelTwin(const ModelTwin&) = delete;
    ModelTwin& operator=(const ModelTwin&) = delete;

    // Opens the level afresh on both sides; false, with `error` set, for content either side refuses.
    bool Open(std::string& error);
    // After a refused Open: what of the level the board model does not play, or nothing.
    const std::string& unplayed() const { return unplayed_; }

    void Place(int x, int y);
    void Undo();
    // The restart button held: every turn undone.
    void Restart();

    // One line per field that differs between the scene and the model, or nothing: each cell's
    // power and blocking, the cell each tile stands in, each house's units and power, each mine,
    // the win, the turn and the tray, and the board model the scene's board holds must be the
    // very board played beside it.
    std::string Differences() const;

    const rules::Board& board() const { return board_; }
    const rules::Board& opening() const { return opening_; }
    size_t depth() const { return history_.size(); }

private:
    void Perform(const std::string& text);

    std::string assets_, path_;
    bool pointer_ = false;
    std::string unplayed_;
    std::unique_ptr<Simulator> sim_;
    rules::LevelRules rules_;
    rules::Board opening_, board_;
    std::vector<rules::Board> history_;
    rules::TurnEvents events_;
};
