/*
 * Turns one idea into printed candidate levels and, when an output folder is given, into files.
 * The idea is checked before the tower rules are loaded, and the generator hands back its
 * candidates already sorted, so the loop just takes them in order. Each is printed before its
 * files are written, so a failed write still leaves its text in the output.
 */
#include "game/solver/GenerateCommandRun.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include "game/solver/SolvableLevel.h"
#include "game/solver/StoredSolution.h"

namespace fs = std::filesystem;

int GenerateCommandRun::Run(const std::string& assets, const LevelGenerator::Idea& idea, const std::string& out,
                            std::ostream& output, std::ostream& err) {
    if (std::string why = LevelGenerator::Check(idea); !why.empty()) {
        err << "quorvane generate: " << why << "\n";
        return 2;
    }
    std::string error;
    rules::LevelRules towers;
    if (!SolvableLevel::ReadGameTowers(assets, towers, error)) {
        err << "quorvane generate: " << error << "\n";
        return 2;
    }
    int tried = 0;
    const std::vector<LevelGenerator::Candidate> found = LevelGenerator::Generate(idea, towers, &tried);
    for (size_t i = 0; i < found.size(); ++i) {
        const LevelGenerator::Candidate& c = found[i];
        // Lines that are not level text start with #, which sets the figures apart from the JSON.
        output << "# " << i + 1 << ". " << c.name << ": shortest " << c.solution.size() << ", one solution, "
               << "winning first moves " << c.search.winningFirstMoves << ", tempting first moves that lose "
               << c.traps << ", states " << c.search.states << ", width by depth";
        for (uint64_t w : c.search.widths) output << " " << w;
        output << "\n# solution: " << Solver::ActionsOf(c.solution) << "\n" << c.levelText << "\n";
        if (out.empty()) continue;
        const fs::path levelFile = fs::path(out) / "levels" / (c.name + ".json");
        std::error_code ec;
        fs::create_directories(levelFile.parent_path(), ec);
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before it is looked for below.
        std::ofstream(levelFile) << c.levelText << "\n";
        if (!fs::exists(levelFile) ||
            !StoredSolution::Write(StoredSolution::PathFor(levelFile), c.name, c.solution, error)) {
            err << "quorvane generate: " << (error.empty() ? levelFile.string() + ": cannot be written" : error) << "\n";
            return 2;
        }
    }
    output << "# generate: " << found.size() << " candidates from " << tried << " boards\n";
    return found.empty() ? 1 : 0;
}
