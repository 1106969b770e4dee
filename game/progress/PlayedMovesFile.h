#pragma once

#include <string>
#include <vector>

#include "engine/storage/PersistentFolder.h"

// The towers built in the level in play, in the order they were built: what a level left in the
// middle needs to be played again up to where the player was.
struct PlayedMoves {
    struct Move {
        int x = 0, y = 0;
        bool operator==(const Move&) const = default;
    };
    // The level's scene name and the digest of its level file: a history is replayed only on the
    // very level it was played on.
    std::string scene;
    std::string level;
    std::vector<Move> moves;
};

// The turn history of the level in play, kept as one small JSON file in the data folder:
//   {"format": 1, "scene": "LVL3", "level": "9c1f...", "moves": [[2, 1], [0, 3]]}
// Writes replace the file atomically, like the save, so a write broken off by a crash leaves
// the previous history whole.
class PlayedMovesFile {
public:
    static constexpr const char* kFileName = "turn-history.json";
    static constexpr int kFormat = 1;
    // Far above any history a level can have (25 moves).
    static constexpr size_t kMaxBytes = 64 * 1024;

    enum class ReadResult {
        None,     // there is no history
        Read,     // `out` holds it
        Damaged,  // unreadable, not a history, or written by another format: `problem` says how
    };

    explicit PlayedMovesFile(qv::PersistentFolder folder = qv::PersistentFolder()) : folder_(std::move(folder)) {}

    // Removes what a write broken off by a crash left behind before its first read.
    ReadResult Read(PlayedMoves& out, std::string& problem);
    bool Write(const PlayedMoves& history, std::string& error);
    // True when no history is left, also when there was none.
    bool Drop(std::string& error);
    // Moves the file to a name of its own ("turn-history.json.broken", ...), which goes to `keptAs`.
    bool SetAside(std::string& keptAs, std::string& error);
    // The full path of the file, for messages.
    std::string Path() const;

    static std::string ToText(const PlayedMoves& history);
    static bool FromText(const std::string& text, PlayedMoves& out, std::string& problem);

private:
    qv::PersistentFolder folder_;
    bool leftoversRemoved_ = false;
};
