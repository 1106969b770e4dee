#include "game/solver/CatalogueValidation.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/content/Catalogue.h"
#include "game/rules/Rules.h"
#include "game/sim/LevelSceneSource.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "game/solver/SolveCommandRun.h"
#include "game/solver/Solver.h"

namespace {

namespace fs = std::filesystem;

// First placements that begin a shortest win.
int WinningFirstMoves(const rules::Board& opening, size_t shortest) {
    int count = 0;
    for (int cell = 0; cell < rules::Board::kCells; ++cell) {
        rules::Placement move{rules::Board::X(cell), rules::Board::Y(cell)};
        if (rules::Rules::Check(opening, move)) continue;
        Solver::Result rest = Solver::Solve(rules::Rules::Play(opening, move));
        if (rest.solved && rest.cells.size() + 1 == shortest) ++count;
    }
    return count;
}

// Plays `actions` through the game scene; whether the level ends won.
bool WinsInTheScene(const CatalogueValidation::Options& options, const std::string& levelFile,
                    const std::string& actions, std::string& error) {
    SimOptions sim;
    sim.assets = options.assets;
    sim.catalogue = options.catalogue;
    sim.levelDirs = options.levelDirs;
    sim.levelFile = levelFile;
    std::optional<std::vector<SimAction>> list = SimAction::ParseList(actions, error);
    if (!list) return false;
    Simulator simulator(sim);
    if (!simulator.Open(error)) return false;
    for (const SimAction& a : *list) simulator.Perform(a);
    return simulator.State("").value("won", false);
}

// The verdict on one level file: empty when it holds, else why not; `figures` gets its numbers.
std::string CheckLevel(const CatalogueValidation::Options& options, const BoardTemplates& templates,
                       const std::string& file, std::string& figures) {
    std::string error;
    std::optional<LevelFile> level = LevelFile::Read(file, error);
    if (!level) return error;
    if (std::string what = SolveCommandRun::Unsupported(*level); !what.empty())
        return "the board model does not play " + what + " yet";
    rules::LevelRules levelRules;
    rules::Board opening;
    if (!BoardModelBuilder::Build(*level, templates, 0.6f, 1.2f, levelRules, opening, error)) return error;
    if (opening.houseCount == 0 && !levelRules.houseBuilding) return "has no house to power";
    if (opening.IsWon()) return "is won before any move";
    Solver::Result result = Solver::Solve(opening);
    int towers = 0;
    for (int type : level->towers) towers += type >= 0 ? 1 : 0;
    figures = std::to_string(towers) + " towers, " + std::to_string(result.states) + " states";
    if (!result.solved) return result.exhausted ? "has no solution" : "no solution found within the search's limit";
    figures += ", shortest " + std::to_string(result.cells.size()) + ", winning first moves " +
               std::to_string(WinningFirstMoves(opening, result.cells.size()));
    const std::string actions = Solver::ActionsOf(result.cells);
    if (!WinsInTheScene(options, file, actions, error))
        return "its solution \"" + actions + "\" does not win in the game scene" + (error.empty() ? "" : ": " + error);
    return "";
}

} // namespace

int CatalogueValidation::Run(const Options& options, std::ostream& out, std::ostream& err) {
    qv::EngineOptions engineOptions;
    engineOptions.logToStderr = false;
    engineOptions.readEnvironment = false;
    qv::Engine engine(engineOptions);
    std::string error;
    BoardTemplates templates;
    if (!GameContent::Prepare(engine, options.assets) ||
        !BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error)) {
        err << "quorvane validate: " << (error.empty() ? "the game's content did not load" : error) << "\n";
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

    std::vector<std::string> failed;
    int levels = 0;
    for (const auto& [name, record] : catalogue->levels) {
        const std::string& scene = record->GetSceneName();
        fs::path file = source.FindLevelFile(scene);
        std::string verdict, figures;
        if (file.empty()) {
            if (engine.System<qv::ContentLibrary>().HasScene(scene)) {
                out << name << ": scene '" << scene << "' (not a level)\n";
                continue;
            }
            verdict = "its scene '" + scene + "' is neither a level file nor a scene of the game";
        } else {
            ++levels;
            verdict = CheckLevel(options, templates, file.string(), figures);
        }
        out << name << ": " << (figures.empty() ? "" : figures + ": ") << (verdict.empty() ? "ok" : "FAILS: " + verdict)
            << "\n";
        if (!verdict.empty()) failed.push_back(name);
    }
    if (failed.empty()) {
        out << "validate: " << levels << " levels solved and won in the game scene\n";
        return 0;
    }
    out << "validate: " << failed.size() << " of " << catalogue->levels.size() << " entries fail:";
    for (const std::string& name : failed) out << " " << name;
    out << "\n";
    return 1;
}
