/*
 * Judges a whole catalogue in three passes over one list of entries. Run first resolves each
 * entry's scene to a level file or a scene of the game, then worker threads search the level files
 * on the plain board model, and last the calling thread plays each solution found in a Simulator
 * and prints a line per entry. An Entry carries the findings from pass to pass: an empty verdict
 * means nothing has failed yet, and the first failure found is the one reported. The search has to
 * be finished before the last pass, which plays the actions it left behind.
 */
#include "game/solver/CatalogueValidation.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/content/Catalogue.h"
#include "game/sim/LevelSceneSource.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "game/solver/SolvableLevel.h"
#include "game/solver/Solver.h"
#include "game/solver/StoredSolution.h"

namespace {

namespace fs = std::filesystem;

// One catalogue entry and what was found out about it.
struct Entry {
    std::string name;
    std::string scene;
    fs::path file;       // its level file, or empty
    bool isScene = false; // a scene of the game that is not a level
    std::string verdict; // empty while it holds
    // Filled in as the search goes on, so a level that fails late still prints what was found
    // before.
    std::string figures;
    std::string actions; // the shortest win, to be played in the scene
};

// Plays `actions` through the game scene; whether the level ends won.
bool WinsInTheScene(const CatalogueValidation::Options& options, const std::string& levelFile,
                    const std::string& actions, std::string& error) {
    SimOptions sim;
    sim.assets = options.assets;
    sim.catalogue = options.catalogue;
    sim.levelDirs = options.levelDirs;
    sim.levelFile = levelFile;
    // Parsed before a Simulator exists, so an unreadable list returns without a scene being
    // opened.
    std::optional<std::vector<SimAction>> list = SimAction::ParseList(actions, error);
    if (!list) return false;
    Simulator simulator(sim);
    if (!simulator.Open(error)) return false;
    for (const SimAction& a : *list) simulator.Perform(a);
    // A state without a "won" key counts as not won, since value() then gives its fallback.
    return simulator.State("").value("won", false);
}

// The final level must also open its secret ending to a player whose statues are all lit, and
// the way to it kept beside the level must still be the shortest.
void SearchSecretEnding(SolvableLevel& level, Entry& entry) {
    // The flag is on just for the search and off again before the first return, so each way out
    // leaves the rules as they came in.
    level.rules.statuesLit = true;
    Solver::Options search;
    search.goal = Solver::Options::Goal::SecretEnding;
    const Solver::Result result = Solver::Solve(level.opening, search);
    level.rules.statuesLit = false;
    if (!result.solved) {
        // An exhausted search proves there is no way; one stopped by its limit proves nothing, and
        // the wording keeps the two apart.
        entry.verdict = result.exhausted ? "has no way to its secret ending" : "no way to its secret ending found within the search's limit";
        return;
    }
    entry.figures += ", secret ending in " + std::to_string(result.cells.size());
    const fs::path stored = StoredSolution::SecretPathFor(entry.file);
    // A stored way is optional: without one the search alone decides.
    if (!fs::exists(stored)) return;
    std::string error;
    std::optional<std::vector<int>> cells = StoredSolution::Read(stored, error);
    if (!cells) {
        entry.verdict = error;
        return;
    }
    // The stored way has to be replayed under the same lit statues as the search it is measured
    // against.
    level.rules.statuesLit = true;
    const std::string why = StoredSolution::CheckSecretEnding(level.opening, *cells, result.cells.size());
    level.rules.statuesLit = false;
    if (!why.empty()) entry.verdict = "its stored way to the secret ending " + stored.string() + " " + why;
}

// The board model's verdict on one level file: its figures, its shortest win, and why it fails
// if it does. Touches no engine object, so levels are searched side by side.
void SearchLevel(const rules::LevelRules& towers, Entry& entry) {
    std::string error;
    std::unique_ptr<SolvableLevel> level = SolvableLevel::Load(entry.file.string(), towers, error);
    if (!level) {
        entry.verdict = error;
        return;
    }
    // A level with no house at the opening is let through when its houseBuilding is set.
    if (level->opening.houseCount == 0 && !level->opening.level->houseBuilding) {
        entry.verdict = "has no house to power";
        return;
    }
    if (level->opening.IsWon()) {
        entry.verdict = "is won before any move";
        return;
    }
    Solver::Options search;
    search.allShortest = true;
    search.keepSolutions = 1;
    Solver::Result result = Solver::Solve(level->opening, search);
    // Written before the result is judged, so an unsolved level also shows its towers and how many
    // states were searched.
    entry.figures = std::to_string(level->Towers()) + " towers, " + std::to_string(result.states) + " states";
    if (!result.solved) {
        entry.verdict = result.exhausted ? "has no solution" : "no solution found within the search's limit";
        return;
    }
    entry.figures += ", shortest " + std::to_string(result.cells.size()) + ", winning first moves " +
                     std::to_string(result.winningFirstMoves);
    entry.actions = Solver::ActionsOf(result.cells);
    const fs::path stored = StoredSolution::PathFor(entry.file);
    if (fs::exists(stored)) {
        std::optional<std::vector<int>> cells = StoredSolution::Read(stored, error);
        if (!cells) {
            entry.verdict = error;
            return;
        }
        // The length just found is passed along because a stored solution may still win and yet be
        // too long, say 5 placements where the search now needs 4.
        if (std::string why = StoredSolution::Check(level->opening, *cells, result.cells.size()); !why.empty()) {
            entry.verdict = "its stored solution " + stored.string() + " " + why;
            return;
        }
    }
    if (level->rules.finalLevel) SearchSecretEnding(*level, entry);
}

// Searches every level entry, on `jobs` threads.
void SearchLevels(const rules::LevelRules& towers, std::vector<Entry>& entries, int jobs) {
    // Hands each index to one thread, so no two write the same Entry and no lock is needed. With 3
    // entries and 2 threads, one may take 0 and 2 and the other 1; the next numbers are 3 and 4,
    // which end both loops.
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < entries.size(); i = next++)
            if (!entries[i].file.empty()) SearchLevel(towers, entries[i]);
    };
    std::vector<std::thread> helpers;
    // Counts from 1 because the calling thread works too: 4 jobs start 3 helpers, and 1 or less
    // starts none.
    for (int j = 1; j < std::max(1, jobs); ++j) helpers.emplace_back(work);
    work();
    // The helpers use this function's locals by reference, so it must not return before they are
    // done.
    for (std::thread& t : helpers) t.join();
}

} // namespace

int CatalogueValidation::Run(const Options& options, std::ostream& out, std::ostream& err) {
    qv::Engine engine(qv::EngineOptions{.logToStderr = false, .readEnvironment = false});
    std::string error;
    rules::LevelRules towers;
    if (!SolvableLevel::ReadGameTowers(engine, options.assets, towers, error)) {
        err << "quorvane validate: " << error << "\n";
        return 2;
    }
    const std::string cataloguePath =
        options.catalogue.empty() ? (fs::path(options.assets) / "catalogue.json").string() : options.catalogue;
    std::unique_ptr<Catalogue> catalogue = Catalogue::Read(cataloguePath, error);
    if (!catalogue) {
        err << "quorvane validate: " << error << "\n";
        return 2;
    }
    LevelSceneSource source;
    for (const std::string& dir : options.levelDirs) source.folders.emplace_back(dir);
    source.folders.push_back(fs::path(options.assets) / "levels");

    std::vector<Entry> entries;
    for (const auto& [name, record] : catalogue->levels) {
        Entry entry;
        entry.name = name;
        entry.scene = record->GetSceneName();
        // The level file is looked for first, so a name that is both a level file and a scene of
        // the game is treated as a level.
        entry.file = source.FindLevelFile(entry.scene);
        if (entry.file.empty()) {
            entry.isScene = engine.System<qv::ContentLibrary>().HasScene(entry.scene);
            if (!entry.isScene)
                entry.verdict = "its scene '" + entry.scene + "' is neither a level file nor a scene of the game";
        }
        entries.push_back(std::move(entry));
    }
    // Entries already given a verdict have no file, so the search passes over them and the verdict
    // stays.
    SearchLevels(towers, entries, options.jobs);

    std::vector<std::string> failed;
    int levels = 0;
    // Runs in the order of the list, so the output does not depend on which thread finished first.
    for (Entry& entry : entries) {
        if (entry.isScene) {
            out << entry.name << ": scene '" << entry.scene << "' (not a level)\n";
            continue;
        }
        if (!entry.file.empty()) ++levels;
        // Played only when the board search found no fault; otherwise there may be no actions to
        // play.
        if (entry.verdict.empty() && !WinsInTheScene(options, entry.file.string(), entry.actions, error))
            entry.verdict = "its solution \"" + entry.actions + "\" does not win in the game scene" +
                            (error.empty() ? "" : ": " + error);
        // A good level might read "A: 3 towers, 40 states, shortest 3, winning first moves 1: ok";
        // without figures the verdict follows the name directly.
        out << entry.name << ": " << (entry.figures.empty() ? "" : entry.figures + ": ")
            << (entry.verdict.empty() ? "ok" : "FAILS: " + entry.verdict) << "\n";
        if (!entry.verdict.empty()) failed.push_back(entry.name);
    }
    if (failed.empty()) {
        out << "validate: " << levels << " levels solved and won in the game scene\n";
        return 0;
    }
    // The total is of all catalogue entries, those that are not levels included, unlike the count
    // in the line for success.
    out << "validate: " << failed.size() << " of " << catalogue->levels.size() << " entries fail:";
    for (const std::string& name : failed) out << " " << name;
    out << "\n";
    return 1;
}
