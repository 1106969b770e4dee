// differential: plays random sequences of placements, undos and restarts on every shipped level
// twice at once: through the game scene with the pointer (the tower dragged from its button onto
// a cell, the restart button clicked and held, as sim's pointer mode does) and through the board
// model alone. After every action the two settled boards must agree field by field.
//
//   differential [--sequences N] [--actions N] [--seed S] [--levels DIR]
//
// --sequences is the count in all, shared out evenly between the levels (2000 unless told);
// each sequence opens its level afresh and plays --actions actions (12 unless told).
// Exit status 0 when every action ended alike, 1 at the first mismatch (the level, the seed and
// the actions since the level was opened are printed, with the fields that differ), 2 on bad
// arguments or content.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "game/rules/Rules.h"
#include "game/sim/ModelTwin.h"
#include "tools/RandomPlayTool.h"

namespace {

using rules::Board;

struct Options {
    long sequences = 2000;
    long actions = 12;
    unsigned seed = std::random_device{}();
    std::string levels = std::string(QUORVANE_ASSETS) + "/levels";
};

struct Figures {
    long sequences = 0, actions = 0, places = 0, refused = 0, undos = 0, restarts = 0, wins = 0;
    std::vector<std::string> skipped;
};

enum class Outcome { Alike, Mismatch, Broken };

std::string Step(int x, int y) { return "place " + std::to_string(x) + " " + std::to_string(y) + "; "; }

// One sequence on a freshly opened level.
Outcome PlaySequence(ModelTwin& twin, const std::string& file, long actions, std::mt19937& random, Figures& figures) {
    std::string error;
    if (!twin.Open(error)) {
        std::fprintf(stderr, "differential: %s\n", error.c_str());
        return Outcome::Broken;
    }
    std::string trail;
    std::string diff = twin.Differences();
    for (long i = 0; i < actions && diff.empty(); ++i) {
        // A won level takes no more moves; a warp that took the tower has left the level.
        if (twin.board().IsWon() || twin.board().InWarp()) break;
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < 60) {
            // Mostly a cell that takes the tower; now and then any cell, which the board refuses.
            std::vector<int> open;
            for (int c = 0; c < Board::kCells; ++c)
                if (!rules::Rules::Check(twin.board(), rules::Placement{Board::X(c), Board::Y(c)})) open.push_back(c);
            const bool anyCell = open.empty() || roll >= 50;
            const int cell = anyCell ? std::uniform_int_distribution<int>(0, Board::kCells - 1)(random)
                                     : open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(random)];
            const bool refused = static_cast<bool>(rules::Rules::Check(twin.board(), rules::Placement{Board::X(cell), Board::Y(cell)}));
            twin.Place(Board::X(cell), Board::Y(cell));
            trail += Step(Board::X(cell), Board::Y(cell));
            ++(refused ? figures.refused : figures.places);
            if (twin.board().IsWon()) ++figures.wins;
        } else if (roll < 90) {
            twin.Undo();
            trail += "undo; ";
            ++figures.undos;
        } else {
            twin.Restart();
            trail += "restart; ";
            ++figures.restarts;
        }
        ++figures.actions;
        diff = twin.Differences();
    }
    ++figures.sequences;
    if (diff.empty()) return Outcome::Alike;
    std::fprintf(stderr, "differential: %s: the scene and the board model differ after: %s\n%s", file.c_str(),
                 trail.empty() ? "(opening)" : trail.c_str(), diff.c_str());
    return Outcome::Mismatch;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    return random_play::ParsePairs(argc, argv, [&](const std::string& flag, const std::string& value, long number) {
        if (flag == "--levels") options.levels = value;
        else if (flag == "--sequences" && number >= 0) options.sequences = number;
        else if (flag == "--actions" && number > 0) options.actions = number;
        else if (flag == "--seed" && number >= 0) options.seed = static_cast<unsigned>(number);
        else return false;
        return true;
    });
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: differential [--sequences N] [--actions N] [--seed S] [--levels DIR]\n");
        return 2;
    }
    const std::vector<std::string> files = random_play::LevelFilesOrSay("differential", options.levels);
    if (files.empty()) return 2;
    std::mt19937 random(options.seed);
    Figures figures;
    const auto began = std::chrono::steady_clock::now();
    const long count = static_cast<long>(files.size());
    for (long i = 0; i < count; ++i) {
        const std::string& file = files[static_cast<size_t>(i)];
        ModelTwin twin(QUORVANE_ASSETS, file, true);
        const long share = options.sequences / count + (i < options.sequences % count ? 1 : 0);
        for (long s = 0; s < share; ++s) {
            Outcome outcome = PlaySequence(twin, file, options.actions, random, figures);
            if (outcome == Outcome::Mismatch) {
                std::fprintf(stderr, "differential: seed %u, sequence %ld of the level\n", options.seed, s + 1);
                return 1;
            }
            if (outcome == Outcome::Broken && twin.unplayed().empty()) return 2;
            if (outcome == Outcome::Broken) {
                figures.skipped.push_back(std::filesystem::path(file).filename().string() + " (" + twin.unplayed() + ")");
                break;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("differential: %ld sequences on %ld levels (seed %u), %ld actions: %ld placements, %ld refused, "
                "%ld undos, %ld restarts, %ld wins; 0 mismatches; %.1f s, %.0f actions a second\n",
                figures.sequences, count - static_cast<long>(figures.skipped.size()), options.seed, figures.actions,
                figures.places, figures.refused, figures.undos, figures.restarts, figures.wins, seconds,
                seconds > 0 ? static_cast<double>(figures.actions) / seconds : 0.0);
    for (const std::string& level : figures.skipped)
        std::printf("differential: skipped %s: the board model does not play it\n", level.c_str());
    return 0;
}
