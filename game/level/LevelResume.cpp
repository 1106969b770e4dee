/*
 * Records the moves of the level in play to a file and plays a found record back. LevelOpened
 * picks the history and may start a replay, Step then feeds it to PlaceTower at most one move per
 * call, and TowerBuilt and TowerUndone keep history_ in line with the board. During a replay
 * history_ grows again from empty while pending_ holds the moves read from the file, and
 * StopReplay ends it by restoring the clock and saving.
 */
#include "game/level/LevelResume.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/board/Tile.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"

namespace {

// No turn is being played and no lock runs: the board has settled.
bool Idle(const GameManager& gm) {
    return !gm.nextTurnRoutine && gm.restartButtonLockTimer <= 0 && gm.buildTowerButtonLockTime <= 0;
}

} // namespace

void LevelResume::LevelOpened(GameManager& gm) {
    // Has to come before history_ is replaced: ending an unfinished replay saves the previous
    // level's moves and restores the clock, whose speed is read again below.
    StopReplay();
    restartPending_ = false;
    keeping_ = true;
    ownsFile_ = false;
    history_ = PlayedMoves{qv::Engine::Current().scenes.GetActiveScene().name(),
                           gm.lvlmanager ? gm.lvlmanager->levelDigest : std::string(), {}};
    // A level opened again in the same run starts afresh, as chosen.
    const bool firstOpening = openedScenes_.insert(history_.scene).second;

    PlayedMoves found;
    std::string problem;
    const PlayedMovesFile::ReadResult read = file_.Read(found, problem);
    if (read == PlayedMovesFile::ReadResult::None) return;
    if (read == PlayedMovesFile::ReadResult::Damaged) {
        SetAside(problem);
        return;
    }
    // Another level's history stays until a tower built here replaces it.
    if (!firstOpening || found.scene != history_.scene) return;
    if (found.level != history_.level) {
        SetAside("it was played on another version of the level " + found.scene);
        return;
    }
    ownsFile_ = true;
    if (found.moves.empty()) return;
    pending_ = std::move(found.moves);
    nextPending_ = 0;
    replaying_ = true;
    speedBefore_ = qv::Time::timeScale();
    qv::Time::SetTimeScale(kReplaySpeed);
}

void LevelResume::Step(GameManager& gm) {
    if (restartPending_) {
        // RestartAll is tried again on later frames until it succeeds; an already empty board
        // needs no call.
        if (Idle(gm) && (gm.buildTowers.empty() || gm.RestartAll())) restartPending_ = false;
        return;
    }
    if (!replaying_) return;
    if (gm.tintShown) {
        StopReplay();
        return;
    }
    // Every move has been handed out, but the last tower may still be landing, so the fast clock
    // stays on until the board is idle and holds them all.
    if (nextPending_ >= pending_.size()) {
        if (Idle(gm) && gm.buildTowers.size() >= pending_.size()) StopReplay();
        return;
    }
    // The opening state is recorded before the first tower, as in play.
    if (!gm.savedOriginal) return;
    const PlayedMoves::Move move = pending_[nextPending_];
    PlaceTower place(move.x, move.y);
    const PlaceTower::Refusal refusal = place.Check(gm);
    // Not a refusal for good: nextPending_ stays put and the same move is tried on the next frame.
    if (refusal == PlaceTower::Refusal::NotOffered) return;
    if (refusal != PlaceTower::Refusal::None) {
        // The file is moved away before StopReplay, whose Save would otherwise overwrite it with
        // only the moves rebuilt so far. The message counts moves from 1.
        SetAside("its move " + std::to_string(nextPending_ + 1) + " to (" + std::to_string(move.x) + ", " +
                 std::to_string(move.y) + ") is refused (" + PlaceTower::Describe(refusal) + ")");
        StopReplay();
        restartPending_ = true;
        return;
    }
    ++nextPending_;
    place.Execute(gm);
}

void LevelResume::TowerBuilt(const Tile& tile) {
    if (!keeping_) return;
    history_.moves.push_back({tile.x, tile.y});
    // Saving here during a replay would replace the full history with a partial one, and quitting
    // then would lose the rest.
    if (!replaying_) Save();
}

void LevelResume::TowerUndone() {
    if (!keeping_ || history_.moves.empty()) return;
    history_.moves.pop_back();
    if (!replaying_) Save();
}

void LevelResume::LevelWon() {
    StopReplay();
    restartPending_ = false;
    keeping_ = false;
    history_.moves.clear();
    // With the moves cleared, Save drops the file. A file this level does not own, such as another
    // level's history, is left alone.
    if (ownsFile_) Save();
}

void LevelResume::Save() {
    // An empty history is stored as no file at all, so undoing the last tower also gives up
    // ownership.
    ownsFile_ = !history_.moves.empty();
    std::string error;
    const bool done = history_.moves.empty() ? file_.Drop(error) : file_.Write(history_, error);
    if (!done) qv::Log::Warning("Turn history " + file_.Path() + " can't be written: " + error);
}

void LevelResume::SetAside(const std::string& why) {
    std::string keptAs, error;
    if (file_.SetAside(keptAs, error))
        qv::Log::Warning("Turn history " + file_.Path() + " set aside as " + keptAs + " (" + why +
                         "); the level starts afresh");
    else
        qv::Log::Warning("Turn history " + file_.Path() + " is of no use (" + why + ") and can't be set aside: " +
                         error);
}

void LevelResume::StopReplay() {
    if (!replaying_) return;
    replaying_ = false;
    pending_.clear();
    nextPending_ = 0;
    qv::Time::SetTimeScale(speedBefore_);
    // What was built again is what the file holds already; it is written once, now.
    if (keeping_) Save();
}
