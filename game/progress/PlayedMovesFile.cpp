/*
 * Turns the turn history into JSON text and back, and keeps that text under one name in the data
 * folder. Read and Write do the file work and leave the format to FromText and ToText, which touch
 * no files. FromText checks the format number before the other fields, so a file of another format
 * is reported as such and not as one with missing fields.
 */
#include "game/progress/PlayedMovesFile.h"

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::json;

// A move names a cell of the 5 x 4 board.
bool IsCell(const json& move) {
    if (!move.is_array() || move.size() != 2 || !move[0].is_number_integer() || !move[1].is_number_integer())
        return false;
    // Compared as long long before any narrowing: 4294967297 is refused here, where a 32-bit int
    // could turn it into 1.
    const auto x = move[0].get<long long>(), y = move[1].get<long long>();
    return x >= 0 && x < 5 && y >= 0 && y < 4;
}

} // namespace

std::string PlayedMovesFile::ToText(const PlayedMoves& history) {
    json moves = json::array();
    for (const PlayedMoves::Move& m : history.moves) moves.push_back({m.x, m.y});
    json root = {{"format", kFormat}, {"scene", history.scene}, {"level", history.level}, {"moves", moves}};
    return root.dump() + "\n";
}

bool PlayedMovesFile::FromText(const std::string& text, PlayedMoves& out, std::string& problem) {
    // With exceptions switched off by the last argument, bad JSON comes back as a discarded value.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        problem = "it is not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        problem = "it is not a JSON object";
        return false;
    }
    const auto format = root.find("format");
    if (format == root.end() || !format->is_number_integer()) {
        problem = "it has no format number";
        return false;
    }
    if (format->get<long long>() != kFormat) {
        problem = "it is of format " + format->dump() + ", not " + std::to_string(kFormat);
        return false;
    }
    const auto scene = root.find("scene"), level = root.find("level"), moves = root.find("moves");
    if (scene == root.end() || !scene->is_string() || level == root.end() || !level->is_string()) {
        problem = "it names no level";
        return false;
    }
    if (moves == root.end() || !moves->is_array()) {
        problem = "it has no list of moves";
        return false;
    }
    // Moves are gathered in a local history, so a bad move halfway through the list leaves `out`
    // as it was.
    PlayedMoves history{scene->get<std::string>(), level->get<std::string>(), {}};
    for (size_t i = 0; i < moves->size(); ++i) {
        const json& move = (*moves)[i];
        if (!IsCell(move)) {
            // Counted from 1 for the reader: a bad entry at index 0 is reported as move 1.
            problem = "move " + std::to_string(i + 1) + " is not a cell of the board";
            return false;
        }
        history.moves.push_back({move[0].get<int>(), move[1].get<int>()});
    }
    out = std::move(history);
    return true;
}

PlayedMovesFile::ReadResult PlayedMovesFile::Read(PlayedMoves& out, std::string& problem) {
    // Tried once per object. The outcome is ignored, because leftovers do not stop the history
    // itself from being read.
    if (!leftoversRemoved_) {
        int removed = 0;
        std::string ignored;
        folder_.RemoveLeftoverTemporaries(kFileName, removed, ignored);
        leftoversRemoved_ = true;
    }
    if (!folder_.Exists(kFileName)) return ReadResult::None;
    std::string text;
    // Only a missing file counts as None; one that cannot be read is Damaged, just like one whose
    // text is refused.
    if (!folder_.ReadText(kFileName, text, problem, kMaxBytes)) return ReadResult::Damaged;
    return FromText(text, out, problem) ? ReadResult::Read : ReadResult::Damaged;
}

bool PlayedMovesFile::Write(const PlayedMoves& history, std::string& error) {
    return folder_.WriteText(kFileName, ToText(history), error);
}

bool PlayedMovesFile::Drop(std::string& error) { return folder_.Delete(kFileName, error); }

bool PlayedMovesFile::SetAside(std::string& keptAs, std::string& error) {
    return folder_.MoveAside(kFileName, keptAs, error);
}

std::string PlayedMovesFile::Path() const {
    std::string path, ignored;
    // Falls back to the bare file name, so a message has something to show when the folder gives
    // no path.
    return folder_.PathOf(kFileName, path, ignored) ? path : std::string(kFileName);
}
