#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/rules/Rules.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"

// The board model against the game scene: every shipped level is played both ways, through
// `sim` in the real game scene (its move command, and the pointer dragging the tower) and
// through Rules::Apply, and after every action the two
// settled boards must agree field by field (each cell's power and blocking, each house's units
// and power, each mine, the win, the turn and the tray, where creep and worms stand), and the
// board model the scene's board holds must be the very board played beside it.

namespace {

namespace fs = std::filesystem;
using rules::Board;
using Json = Simulator::Json;

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_ASSETS) / "levels"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One level open in the scene, beside the model's board of the same level.
class Pair {
public:
    // With `pointer`, sim's placements drag the tower with the pointer as a hand does, instead of
    // going through the move command.
    Pair(const std::string& scene, bool pointer)
        : path_((fs::path(QUORVANE_ASSETS) / "levels" / (scene + ".json")).string()), pointer_(pointer) {}

    void Open() {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.levelFile = path_;
        options.pointer = pointer_;
        sim_.reset();
        sim_ = std::make_unique<Simulator>(options);
        std::string error;
        ASSERT_TRUE(sim_->Open(error)) << error;
        std::optional<LevelFile> level = LevelFile::Read(path_, error);
        ASSERT_TRUE(level) << error;
        BoardTemplates templates;
        ASSERT_TRUE(BoardTemplates::Load(sim_->engine().System<qv::ContentLibrary>(), templates, error)) << error;
        GameManager* gm = sim_->Manager();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(BoardModelBuilder::Build(*level, templates, gm->delayPowerFx, gm->delayPowerLargeFx, rules_,
                                             opening_, error))
            << error;
        board_ = opening_;
        history_.clear();
    }

    // Performs one sim action on both sides.
    void Place(int x, int y) {
        Perform("place " + std::to_string(x) + " " + std::to_string(y));
        rules::Placement move{x, y};
        if (!rules::Rules::Check(board_, move)) {
            history_.push_back(board_);
            board_ = rules::Rules::Apply(board_, move, events_);
        }
    }
    void Undo() {
        Perform("undo");
        if (!history_.empty() && !board_.IsWon()) {
            board_ = history_.back();
            history_.pop_back();
        }
    }
    void Restart() {
        Perform("restart");
        if (!board_.IsWon() && !history_.empty()) {
            board_ = opening_;
            history_.clear();
        }
    }

    // What differs between the scene and the model, or nothing.
    std::string Differences() const {
        Json s = sim_->State("");
        std::ostringstream out;
        if (!s.value("settled", false)) out << "  the scene did not settle\n";
        // The board component's own model went the same way (the boards refer to rules of their
        // own, so only what they hold is compared).
        const Tileset* board = sim_->Manager() ? sim_->Manager()->tileset.get() : nullptr;
        if (!board || !board->model) {
            out << "  the scene's board holds no model\n";
        } else {
            Board scene = board->model->now(), mine = board_;
            scene.level = mine.level = nullptr;
            if (!(scene == mine)) out << "  the scene's model differs from the model played beside it\n";
        }
        Json rows = Json::array();
        for (int y = Board::kHeight - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < Board::kWidth; ++x) {
                int p = board_.cells[static_cast<size_t>(Board::Index(x, y))].power;
                row += std::string(x ? " " : "") + (p > 0 ? "E" : p < 0 ? "W" : ".");
            }
            rows.push_back(row);
        }
        if (s["board"] != rows) out << "  power: scene " << s["board"].dump() << ", model " << rows.dump() << "\n";
        for (const Json& t : s["tiles"]) {
            int cell = Board::Index(t["x"].get<int>(), t["y"].get<int>());
            if (t["blocked"].get<bool>() != board_.IsBlocked(cell))
                out << "  blocked at " << t["x"] << "," << t["y"] << ": scene " << t["blocked"] << "\n";
            // Creep and worm pieces stand where the model has them (they move with their tiles).
            for (auto [tag, kind] : {std::pair{"Creep", rules::PieceKind::Creep}, std::pair{"Worm", rules::PieceKind::Worm}}) {
                bool shown = false;
                for (const Json& h : t["has"]) shown |= h == tag;
                if (shown != board_.cells[static_cast<size_t>(cell)].Has(kind))
                    out << "  " << tag << " at " << t["x"] << "," << t["y"] << ": scene " << shown << "\n";
            }
        }
        std::vector<bool> seen(board_.houseCount, false);
        for (const Json& h : s["houses"]) {
            int cell = Board::Index(h["x"].get<int>(), h["y"].get<int>());
            int energy = 0, water = 0;
            for (int unit : h["received"]) (unit > 0 ? energy : water) += 1;
            int found = -1;
            for (int i = 0; i < board_.houseCount; ++i)
                if (board_.houses[static_cast<size_t>(i)].cell == cell && !seen[static_cast<size_t>(i)]) found = i;
            if (found < 0) {
                out << "  house at " << cell << " is not in the model\n";
                continue;
            }
            seen[static_cast<size_t>(found)] = true;
            const Board::House& m = board_.houses[static_cast<size_t>(found)];
            if (m.energy != energy || m.water != water)
                out << "  house at " << cell << ": scene " << h["received"].dump() << ", model " << int(m.energy)
                    << " energy " << int(m.water) << " water\n";
            if (h["powered"].get<bool>() != board_.HousePowered(found))
                out << "  house at " << cell << " powered: scene " << h["powered"] << "\n";
        }
        for (const Json& m : s["mines"]) {
            int mine = board_.MineAt(Board::Index(m["x"].get<int>(), m["y"].get<int>()));
            if (mine < 0 || board_.mines[static_cast<size_t>(mine)].on != m["on"].get<bool>())
                out << "  mine at " << m["x"] << "," << m["y"] << ": scene on " << m["on"] << "\n";
        }
        if (s["won"].get<bool>() != board_.IsWon()) out << "  won: scene " << s["won"] << "\n";
        if (s["turn"].get<int>() != board_.turn) out << "  turn: scene " << s["turn"] << ", model " << board_.turn << "\n";
        Json offered = board_.IsWon() || board_.Offered() < 0 ? Json(nullptr) : Json(board_.Offered());
        if (!board_.IsWon() && s["offered"] != offered)
            out << "  offered: scene " << s["offered"] << ", model " << offered << "\n";
        return out.str();
    }

    const Board& board() const { return board_; }
    const Board& opening() const { return opening_; }
    size_t depth() const { return history_.size(); }

private:
    void Perform(const std::string& text) {
        std::string error;
        std::optional<SimAction> action = SimAction::Parse(text, error);
        ASSERT_TRUE(action) << error;
        sim_->Perform(*action);
    }

    std::string path_;
    bool pointer_ = false;
    std::unique_ptr<Simulator> sim_;
    rules::LevelRules rules_;
    Board opening_, board_;
    std::vector<Board> history_;
    rules::TurnEvents events_;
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
            if (pair.board().IsWon()) {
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
            if (pair.board().IsWon()) {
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

} // namespace
