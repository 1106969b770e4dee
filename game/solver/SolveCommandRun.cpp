#include "game/solver/SolveCommandRun.h"

#include <chrono>
#include <cmath>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Board.h"
#include "game/solver/Solver.h"

std::string SolveCommandRun::Unsupported(const LevelFile& level) {
    return BoardModelBuilder::Unplayed(level, rules::LevelRules{});
}

int SolveCommandRun::Run(const std::string& assets, const std::string& levelFile, bool json, std::ostream& out,
                         std::ostream& err) {
    std::string error;
    std::optional<LevelFile> level = LevelFile::Read(levelFile, error);
    if (!level) {
        err << "quorvane solve: " << error << "\n";
        return 2;
    }
    if (std::string what = Unsupported(*level); !what.empty()) {
        err << "quorvane solve: " << levelFile << ": the board model does not play " << what << " yet\n";
        return 2;
    }
    qv::EngineOptions options;
    options.logToStderr = false;
    options.readEnvironment = false;
    qv::Engine engine(options);
    BoardTemplates templates;
    rules::LevelRules levelRules;
    rules::Board opening;
    if (!GameContent::Prepare(engine, assets) ||
        !BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error) ||
        !BoardModelBuilder::Build(*level, templates, 0.6f, 1.2f, levelRules, opening, error)) {
        err << "quorvane solve: " << (error.empty() ? "the game's content did not load" : error) << "\n";
        return 2;
    }

    const auto begin = std::chrono::steady_clock::now();
    Solver::Result result = Solver::Solve(opening);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    const std::string actions = Solver::ActionsOf(result.cells);
    if (json) {
        nlohmann::ordered_json j;
        j["actions"] = result.solved ? nlohmann::ordered_json(actions) : nlohmann::ordered_json(nullptr);
        j["moves"] = result.cells.size();
        j["states"] = result.states;
        j["seconds"] = std::round(seconds * 1e6) / 1e6;
        out << j.dump() << "\n";
    } else if (result.solved) {
        out << actions << "\n";
    } else if (result.exhausted) {
        out << "no solution (" << result.states << " states proved)\n";
    } else {
        out << "no solution found in " << result.states << " states (the search was cut short)\n";
    }
    return result.solved ? 0 : 1;
}
