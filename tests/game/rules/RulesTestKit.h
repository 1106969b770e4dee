/*
 * Turns short level texts into rules boards for the tests and reads results back as rows of
 * letters. The suite's set-up loads the tower kinds once; Open wraps its arguments in level JSON
 * and hands it to OpenText, which parses it and builds a board on a copy of those kinds. Place
 * then plays a turn, and Rows or CellAt show the outcome. Boards reach their rules through a
 * pointer, so the fixture keeps the rules of its opened levels until the test ends.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Board.h"
#include "game/rules/Rules.h"
#include "tests/support/QuietEngine.h"

// Boards of the model made from level text, with the game's own tower templates: one engine
// with the game's content for the whole suite, one LevelRules per opened level.
class RulesTest : public ::testing::Test {
public:
    // A fixture derived from this one is a suite of its own to gtest and runs this again, sharing
    // the same static pointers. That works because suites run one after another and the tear-down
    // clears both pointers.
    static void SetUpTestSuite() {
        engine_ = qv::test::MakeQuietEngine().release();
        ASSERT_TRUE(GameContent::Prepare(*engine_, QUORVANE_ASSETS));
        std::string error;
        BoardTemplates templates;
        ASSERT_TRUE(BoardTemplates::Load(engine_->System<qv::ContentLibrary>(), templates, error)) << error;
        towers_ = new rules::LevelRules;
        ASSERT_TRUE(BoardModelBuilder::ReadTowerKinds(templates, *towers_, error)) << error;
    }
    static void TearDownTestSuite() {
        // If the set-up stopped at an early assertion, towers_ is still null here, and deleting
        // null does nothing.
        delete towers_;
        delete engine_;
        towers_ = nullptr;
        engine_ = nullptr;
    }

    // The opening board of a level written as text (resources top row first, pieces as JSON).
    rules::Board Open(const std::string& towers, const std::vector<std::string>& resources,
                      const std::string& pieces = "[]", const std::string& extraSettings = "",
                      const std::string& extraKeys = "") {
        // Reads exactly four rows, so resources must hold at least four. extraSettings lands
        // inside "settings" and extraKeys at the top level after "pieces"; either one starts with
        // a comma unless it is empty.
        std::string text = R"({"format": 1, "scene": "T", "settings": {"towers": )" + towers + extraSettings +
                           R"(}, "resources": [")" + resources[0] + R"(", ")" + resources[1] + R"(", ")" +
                           resources[2] + R"(", ")" + resources[3] + R"("], "pieces": )" + pieces + extraKeys + "}";
        return OpenText(text);
    }
    rules::Board OpenText(const std::string& text) {
        std::string error;
        std::optional<LevelFile> level = LevelFile::Parse(text, "test.json", error);
        EXPECT_TRUE(level) << error;
        // gtest's ASSERT macros need a function returning void, so a bad text is reported by
        // EXPECT and the test goes on with an empty board.
        if (!level) return {};
        // Building works on a copy, which leaves the suite's towers_ as loaded for the next level.
        // Held by unique_ptr, the copy keeps its address when the vector grows.
        levels_.push_back(std::make_unique<rules::LevelRules>(*towers_));
        rules::Board board;
        EXPECT_TRUE(BoardModelBuilder::Build(*level, *levels_.back(), board, error)) << error;
        return board;
    }

    // The power of every cell, top row first, as sim writes it: "E" energy, "W" water, "." none.
    static std::vector<std::string> Rows(const rules::Board& b) {
        std::vector<std::string> rows;
        for (int y = rules::Board::kHeight - 1; y >= 0; --y) {
            std::string row;
            for (int x = 0; x < rules::Board::kWidth; ++x) {
                int p = b.cells[static_cast<size_t>(rules::Board::Index(x, y))].power;
                if (x) row += ' ';
                // Only the sign counts: powers 1, 0, -1, 0, 0 read "E . W . .".
                row += p > 0 ? 'E' : p < 0 ? 'W' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Apply leaves b unchanged, so the Check after it still judges the board before the move. A
    // refused move fails the test but still returns a board.
    static rules::Board Place(const rules::Board& b, int x, int y, rules::TurnEvents* events = nullptr) {
        rules::TurnEvents scratch;
        rules::Board next = rules::Rules::Apply(b, rules::Placement{x, y}, events ? *events : scratch);
        EXPECT_EQ(rules::Rules::Check(b, rules::Placement{x, y}).refusal, rules::Refusal::None)
            << "place " << x << " " << y;
        return next;
    }
    // The reference points into b, so b has to outlive it; do not keep one taken from a temporary
    // board.
    static const rules::Board::Cell& CellAt(const rules::Board& b, int x, int y) {
        return b.cells[static_cast<size_t>(rules::Board::Index(x, y))];
    }

private:
    static inline qv::Engine* engine_ = nullptr;
    static inline rules::LevelRules* towers_ = nullptr;
    std::vector<std::unique_ptr<rules::LevelRules>> levels_;
};
