/*
 * Carries out one solve request from start to exit status. It reads the tower kinds, builds the
 * level on them, sets up the search from the options, runs it, stores a win if asked, and then
 * prints either one JSON object or plain text. Errors before or during storing go to `err` and
 * return 2 with nothing written to `out`. After that the status depends on `solved` alone, in both
 * output forms.
 */
#include "game/solver/SolveCommandRun.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "game/board/LevelFile.h"
#include "game/rules/Board.h"
#include "game/solver/SolvableLevel.h"
#include "game/solver/Solver.h"
#include "game/solver/StoredSolution.h"

int SolveCommandRun::Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::string error;
    rules::LevelRules towers;
    if (!SolvableLevel::ReadGameTowers(options.assets, towers, error)) {
        err << "quorvane solve: " << error << "\n";
        return 2;
    }
    std::unique_ptr<SolvableLevel> level = SolvableLevel::Load(options.levelFile, towers, error);
    if (!level) {
        err << "quorvane solve: " << error << "\n";
        return 2;
    }

    Solver::Options search;
    // Counting first moves needs the whole depth of the win and its extra roads, so it turns on
    // the same search as listing every solution.
    search.allShortest = options.all || options.firstMoves;
    if (options.secretEnding) {
        if (!level->rules.finalLevel) {
            err << "quorvane solve: " << options.levelFile << " has no final-level part (\"finalLevel\"), so no secret ending\n";
            return 2;
        }
        // Set on the level's own rules, which the opening board refers to, so it must happen
        // before the search plays from that board.
        level->rules.statuesLit = true;
        search.goal = Solver::Options::Goal::SecretEnding;
    }
    // The time covers the search alone, without reading content or building the level.
    const auto begin = std::chrono::steady_clock::now();
    Solver::Result result = Solver::Solve(level->opening, search);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    // Storing comes before printing, so a failed write returns 2 and no result is shown as if it
    // had been kept.
    if (options.store && result.solved) {
        const std::filesystem::path file = options.secretEnding ? StoredSolution::SecretPathFor(options.levelFile)
                                                                : StoredSolution::PathFor(options.levelFile);
        if (!StoredSolution::Write(file, level->file.scene, result.cells, error)) {
            err << "quorvane solve: " << error << "\n";
            return 2;
        }
    }

    const std::string actions = Solver::ActionsOf(result.cells);
    if (options.json) {
        nlohmann::ordered_json j;
        // An unsolved search has an empty action string, just like a board that is won at the
        // start; null tells the two apart.
        j["actions"] = result.solved ? nlohmann::ordered_json(actions) : nlohmann::ordered_json(nullptr);
        j["moves"] = result.cells.size();
        j["states"] = result.states;
        // Rounds to whole microseconds: 0.12345678 is printed as 0.123457.
        j["seconds"] = std::round(seconds * 1e6) / 1e6;
        if (!result.exhausted) j["cutShort"] = true;
        if (options.all && result.solved) {
            j["solutionCount"] = result.solutionCount;
            nlohmann::ordered_json list = nlohmann::ordered_json::array();
            for (const std::vector<int>& s : result.solutions) list.push_back(Solver::ActionsOf(s));
            j["solutions"] = list;
        }
        if (options.firstMoves && result.solved) j["winningFirstMoves"] = result.winningFirstMoves;
        if (options.widths) j["widths"] = result.widths;
        out << j.dump() << "\n";
        return result.solved ? 0 : 1;
    }
    if (result.solved) {
        out << actions << "\n";
    } else if (result.exhausted) {
        // An exhausted search has seen each board that can be reached, so the count stands as a
        // proof; a search that was cut short proves nothing about the rest.
        out << "no solution (" << result.states << " states proved)\n";
    } else {
        out << "no solution found in " << result.states << " states (the search was cut short)\n";
    }
    if (options.all && result.solved) {
        out << "shortest solutions: " << result.solutionCount << "\n";
        for (const std::vector<int>& s : result.solutions) out << "  " << Solver::ActionsOf(s) << "\n";
        // The count goes on past the listing limit: with 130 solutions and 100 listed, this prints
        // "(30 more)".
        if (result.solutionCount > result.solutions.size())
            out << "  (" << result.solutionCount - result.solutions.size() << " more)\n";
    }
    if (options.firstMoves && result.solved) out << "winning first moves: " << result.winningFirstMoves << "\n";
    if (options.widths) {
        out << "width by depth:";
        for (uint64_t w : result.widths) out << " " << w;
        out << "\n";
    }
    return result.solved ? 0 : 1;
}
