/*
 * Keeps a level's solution as a small JSON file and judges later whether it still holds. Write
 * stores the placements as an action string, and Read turns that string back into cell indexes,
 * refusing whatever is not a placement on the board. The two checks replay such cells from an
 * opening board with the same routine and differ in the goal they test and the wording. They
 * return an empty string for a solution that holds, and otherwise a phrase saying what changed.
 */
#include "game/solver/StoredSolution.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/rules/Rules.h"
#include "game/sim/SimAction.h"
#include "game/solver/Solver.h"

namespace fs = std::filesystem;

fs::path StoredSolution::PathFor(const fs::path& levelFile) {
    return levelFile.parent_path().parent_path() / "solutions" / levelFile.filename();
}

fs::path StoredSolution::SecretPathFor(const fs::path& levelFile) {
    return levelFile.parent_path().parent_path() / "solutions" / (levelFile.stem().string() + "-secret.json");
}

bool StoredSolution::Write(const fs::path& file, const std::string& scene, const std::vector<int>& cells,
                           std::string& error) {
    std::error_code ec;
    // The result is not tested here; without the folder, opening the file below fails and reports
    // the error.
    fs::create_directories(file.parent_path(), ec);
    nlohmann::ordered_json j;
    j["format"] = 1;
    j["scene"] = scene;
    j["moves"] = cells.size();
    j["actions"] = Solver::ActionsOf(cells);
    // Written beside and moved over, so that a failed write never leaves half a file.
    const fs::path temporary = file.string() + ".part";
    {
        // The stream lives in a block of its own so that the file is flushed and closed before it
        // is renamed.
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump(2) << "\n";
        if (!out) {
            error = file.string() + ": cannot be written";
            fs::remove(temporary, ec);
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove writes its own outcome into
        // `ec`.
        error = file.string() + ": cannot be written (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// Checks the format and the actions alone; the stored scene and number of moves are not compared
// with anything.
std::optional<std::vector<int>> StoredSolution::Read(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // turns into an ordinary error.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    if (!j.contains("format") || j["format"] != 1) {
        error = file.string() + ": \"format\" must be 1";
        return std::nullopt;
    }
    if (!j.contains("actions") || !j["actions"].is_string()) {
        error = file.string() + ": \"actions\" must be a string of placements";
        return std::nullopt;
    }
    std::string actionError;
    std::optional<std::vector<SimAction>> actions = SimAction::ParseList(j["actions"].get<std::string>(), actionError);
    if (!actions) {
        error = file.string() + ": \"actions\": " + actionError;
        return std::nullopt;
    }
    std::vector<int> cells;
    for (const SimAction& a : *actions) {
        // The range is tested before Index is called, because coordinates off the board have no
        // cell index of their own.
        if (a.kind != SimAction::Kind::Place || a.x < 0 || a.x >= rules::Board::kWidth || a.y < 0 ||
            a.y >= rules::Board::kHeight) {
            error = file.string() + ": \"actions\": '" + a.text + "' is not a placement on the board";
            return std::nullopt;
        }
        cells.push_back(rules::Board::Index(a.x, a.y));
    }
    return cells;
}

namespace {

// What a kept solution must reach, in the words of its verdicts.
struct Goal {
    // A plain function pointer, which the lambdas below can fill because they capture nothing.
    bool (*reached)(const rules::Board&);
    const char* reachedAfter;  // "is won after 1 of its 2 placements"
    const char* noLonger;      // "no longer wins: ..."
    const char* notReached;    // "... the level is not won after its 2 placements"
    const char* nowReach;      // "... where 1 now win"
};

// Replays the cells on a copy of the opening and stops at the first thing that no longer fits. The
// verdicts have no subject, so the caller can put the solution's name in front.
std::string CheckReaching(const rules::Board& opening, const std::vector<int>& cells, size_t shortest, const Goal& goal) {
    rules::Board board = opening;
    for (size_t i = 0; i < cells.size(); ++i) {
        const rules::Placement move{rules::Board::X(cells[i]), rules::Board::Y(cells[i])};
        // Tested before each placement, so reaching the goal early is noticed: if 3 placements win
        // after 2, the third round reports "is won after 2 of its 3 placements". Reaching it with
        // the last one is tested after the loop.
        if (goal.reached(board))
            return std::string(goal.reachedAfter) + " " + std::to_string(i) + " of its " + std::to_string(cells.size()) +
                   " placements, so it is no longer shortest";
        // Play is called with accepted placements alone. The message counts from 1, so a refusal
        // at i = 0 names placement 1.
        if (rules::CheckResult refused = rules::Rules::Check(board, move))
            return std::string(goal.noLonger) + ": placement " + std::to_string(i + 1) + " (" +
                   Solver::ActionsOf({cells[i]}) + ") is refused: " + refused.Reason();
        board = rules::Rules::Play(board, move);
    }
    if (!goal.reached(board))
        return std::string(goal.noLonger) + ": " + goal.notReached + " " + std::to_string(cells.size()) + " placements";
    // Comes last, when the replay has reached the goal: 5 placements against a shortest of 4 give
    // "is no longer shortest: 5 placements, where 4 now win".
    if (cells.size() > shortest)
        return "is no longer shortest: " + std::to_string(cells.size()) + " placements, where " +
               std::to_string(shortest) + " " + goal.nowReach;
    return "";
}

} // namespace

std::string StoredSolution::Check(const rules::Board& opening, const std::vector<int>& cells, size_t shortest) {
    static const Goal win{[](const rules::Board& b) { return b.IsWon(); }, "is won after", "no longer wins",
                          "the level is not won after its", "now win"};
    return CheckReaching(opening, cells, shortest, win);
}

// The caller must pass the length of a shortest way to the secret ending here, not that of a
// shortest win, since the two goals are searched separately.
std::string StoredSolution::CheckSecretEnding(const rules::Board& opening, const std::vector<int>& cells,
                                              size_t shortest) {
    static const Goal secret{[](const rules::Board& b) { return b.SecretEndingStarted(); },
                             "reaches the secret ending after", "no longer reaches the secret ending",
                             "it has not begun after its", "now reach it"};
    return CheckReaching(opening, cells, shortest, secret);
}
