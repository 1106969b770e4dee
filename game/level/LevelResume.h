#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "game/progress/PlayedMovesFile.h"

class GameManager;
class Tile;

// Keeps the turn history of the level in play in the data folder, so that a player who quits in
// the middle of a level and starts the game again goes on where they were, with every turn still
// there to undo. The file follows play: a built tower adds its cell, an undo takes the last one
// off, a restart (all undone) or a win drops the file.
//
// A level opened for the first time in a run looks for a history of its own (another level's
// history stays until a tower built here replaces it): found, its towers are built again, one
// by one, through the move command (PlaceTower) as a player would, with the game's clock sped
// up while they land. A history that can't be read, or that was written for another
// version of the level, is set aside with one log line and the level starts fresh.
class LevelResume {
public:
    // How much faster the game runs while a history is replayed.
    static constexpr float kReplaySpeed = 8.0f;

    // A level scene has been prepared.
    void LevelOpened(GameManager& gm);
    // Every frame of the level controller: the next tower of a replay when one can be taken.
    void Step(GameManager& gm);
    void TowerBuilt(const Tile& tile);
    void TowerUndone();
    void LevelWon();

    bool replaying() const { return replaying_; }
    // Still at work: replaying, or taking back a history refused half-way.
    bool busy() const { return replaying_ || restartPending_; }
    size_t recordedMoves() const { return history_.moves.size(); }

private:
    void Save();
    void SetAside(const std::string& why);
    void StopReplay();

    PlayedMovesFile file_;
    PlayedMoves history_;
    // The moves of the history found at start that are still to be built again.
    std::vector<PlayedMoves::Move> pending_;
    size_t nextPending_ = 0;
    // The scenes opened in this run: only a level's first opening resumes its history.
    std::set<std::string> openedScenes_;
    // The file holds this level's history.
    bool ownsFile_ = false;
    bool replaying_ = false;
    // A history refused half-way: its towers are taken back as soon as the board is idle.
    bool restartPending_ = false;
    bool keeping_ = false;
    float speedBefore_ = 1.0f;
};
