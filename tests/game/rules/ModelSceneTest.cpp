#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/rules/Rules.h"
#include "game/sim/ModelTwin.h"

// The board model against the game scene: every shipped level is played both ways, through
// `sim` in the real game scene (its move command, and the pointer dragging the tower) and
// through Rules::Apply, and after every action the two
// settled boards must agree field by field (each cell's power and blocking, each house's units
// and power, each mine, the win, the turn and the tray, where creep and worms stand), and the
// board model the scene's board holds must be the very board played beside it.

namespace {

namespace fs = std::filesystem;
using rules::Board;

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_ASSETS) / "levels"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One level open in the scene beside the model; with `pointer`, sim's placements drag the tower
// with the pointer as a hand does, instead of going through the move command.
// A shipped level by its scene name, or else a test level file of that name.
std::string LevelPath(const std::string& name) {
    const fs::path shipped = fs::path(QUORVANE_ASSETS) / "levels" / (name + ".json");
    return fs::exists(shipped) ? shipped.string() : (fs::path(QUORVANE_TEST_DATA) / "levels" / (name + ".json")).string();
}

class Pair : public ModelTwin {
public:
    Pair(const std::string& scene, bool pointer) : ModelTwin(QUORVANE_ASSETS, LevelPath(scene), pointer) {}
    void Open() {
        std::string error;
        ASSERT_TRUE(ModelTwin::Open(error)) << error;
    }
};

class ModelScene : public ::testing::TestWithParam<std::string> {};

#define EXPECT_SAME(pair, what) \
    do { std::string diff = (pair).Differences(); EXPECT_TRUE(diff.empty()) << (what) << ":\n" << diff; } while (0)

// Every placement order of the level's towers: each cell for the first tower, and after each
// accepted first placement each cell for the next, undoing back up the tree.
void Walk(Pair& pair, std::vector<int>& path, int& mismatches) {
    for (int cell = 0; cell < Board::kCells && mismatches < 3; ++cell) {
        const int x = Board::X(cell), y = Board::Y(cell);
        const bool accepted = !rules::Rules::Check(pair.board(), rules::Placement{x, y});
        pair.Place(x, y);
        path.push_back(cell);
        std::string trail;
        for (int c : path) trail += " place " + std::to_string(Board::X(c)) + " " + std::to_string(Board::Y(c)) + ";";
        std::string diff = pair.Differences();
        if (!diff.empty()) ++mismatches;
        EXPECT_TRUE(diff.empty()) << trail << "\n" << diff;
        if (accepted) {
            if (pair.board().IsWon() || pair.board().InWarp()) {
                // A won level takes no undo: open it again and replay the way here.
                pair.Open();
                for (size_t i = 0; i + 1 < path.size(); ++i) pair.Place(Board::X(path[i]), Board::Y(path[i]));
            } else {
                if (pair.board().Offered() >= 0) Walk(pair, path, mismatches);
                pair.Undo();
                EXPECT_SAME(pair, trail + " undo");
            }
        }
        path.pop_back();
    }
}

TEST_P(ModelScene, EveryPlacementOrderEndsAlike) {
    Pair pair(GetParam(), false);
    ASSERT_NO_FATAL_FAILURE(pair.Open());
    EXPECT_SAME(pair, "open");
    std::vector<int> path;
    int mismatches = 0;
    Walk(pair, path, mismatches);
}

// Seeded random play with the pointer: placements dragged from the tower button (mostly onto
// cells that take a tower), undos and restarts.
TEST_P(ModelScene, RandomPlayEndsAlike) {
    constexpr int kSequences = 6;
    constexpr int kActions = 8;
    Pair pair(GetParam(), true);
    ASSERT_NO_FATAL_FAILURE(pair.Open());
    std::mt19937 random(static_cast<unsigned>(std::hash<std::string>{}(GetParam())));
    for (int sequence = 0; sequence < kSequences; ++sequence) {
        std::string trail = "sequence " + std::to_string(sequence) + ":";
        for (int step = 0; step < kActions; ++step) {
            if (pair.board().IsWon() || pair.board().InWarp()) {
                pair.Open();
                trail += " (won, opened again)";
            }
            int roll = static_cast<int>(random() % 10);
            if (roll < 6) {
                std::vector<int> open;
                for (int c = 0; c < Board::kCells; ++c)
                    if (!rules::Rules::Check(pair.board(), rules::Placement{Board::X(c), Board::Y(c)})) open.push_back(c);
                int cell = !open.empty() && roll < 5 ? open[random() % open.size()] : static_cast<int>(random() % Board::kCells);
                pair.Place(Board::X(cell), Board::Y(cell));
                trail += " place " + std::to_string(Board::X(cell)) + " " + std::to_string(Board::Y(cell)) + ";";
            } else if (roll < 9) {
                pair.Undo();
                trail += " undo;";
            } else {
                pair.Restart();
                trail += " restart;";
            }
            std::string diff = pair.Differences();
            ASSERT_TRUE(diff.empty()) << trail << "\n" << diff;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ModelScene, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return info.param; });
// Small levels of what no shipped level holds: the level's own towers firing a mine and
// lighting a stone as it opens, and a creep-interface level.
INSTANTIATE_TEST_SUITE_P(TestLevels, ModelScene, ::testing::Values("opening_pieces", "creep_interface"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
