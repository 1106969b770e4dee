/*
 * Plays the offered tower from one cell after another, always from the same opening board, and
 * holds the events of that turn against the preview made for the cell. Lines and blasts are 32-bit
 * masks with one bit per cell index, so a whole line compares in one step. The first test takes
 * its expected values from Rules::Apply; the second spells them out for corner cells, where the
 * edges and the power underneath decide the result.
 */
#include <string>
#include <vector>

#include "game/rules/Preview.h"
#include "tests/game/rules/RulesTestKit.h"

// The preview under a dragged tower says what the turn will do: the line a shifting tower slides
// and which way, and the cells a bomb blasts. Checked against the turn itself, played on a copy
// of the board from every cell that takes the tower.

namespace {

using rules::Board;
using rules::Preview;
using rules::TurnEvent;

// The sign of the step does not matter, since a slide moves the whole line: cell (4, 0) with dx =
// -1 gives the bits of (0, 0) to (4, 0), just as dx = 1 does. With both steps zero the mask stays
// 0. One bit per cell works up to 32 cells, and this board has 5 x 4 = 20.
uint32_t LineOf(int cell, int dx, int dy) {
    uint32_t line = 0;
    if (dx != 0)
        for (int x = 0; x < Board::kWidth; ++x) line |= 1u << Board::Index(x, Board::Y(cell));
    else if (dy != 0)
        for (int y = 0; y < Board::kHeight; ++y) line |= 1u << Board::Index(Board::X(cell), y);
    return line;
}

TEST_F(RulesTest, PreviewsNameWhatTheTurnSlidesAndBlasts) {
    struct Case {
        const char* name;
        const char* towers;
        std::vector<std::string> resources;
        const char* pieces;
        // Pasted into the settings object right after the towers, so a non-empty text brings its
        // own leading comma.
        const char* extra;
    };
    const char* enemies = R"([{"kind": "rocks", "at": [2, 2]}, {"kind": "creep", "at": [3, 1]},
                              {"kind": "enemyCrystal", "at": [0, 2]}, {"kind": "house", "at": [4, 3], "needs": [1]},
                              {"kind": "worm", "at": [1, 3], "cells": [[1, 3], [2, 3]]}])";
    const Case cases[] = {
        {"row on energy and water", "[3]", {"E E W W .", "W . . E E", "E E E W W", "W W E E E"}, enemies, ""},
        {"column on energy and water", "[4]", {"E E W W .", "W . . E E", "E E E W W", "W W E E E"}, enemies, ""},
        {"bomb", "[5]", {"E E E E .", "E E . E E", "E E E E E", "E W E E E"}, enemies, ""},
        {"bomb on a looping board", "[5]", {"E E E E .", "E E . E E", "E E E E E", "E W E E E"}, enemies,
         R"(, "edgeLoop": true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board b = Open(c.towers, c.resources, c.pieces, c.extra);
        const int type = b.Offered();
        const rules::TowerKind& kind = b.level->towers[static_cast<size_t>(type)];
        int played = 0, cleared = 0;
        for (int cell = 0; cell < Board::kCells; ++cell) {
            const int x = Board::X(cell), y = Board::Y(cell);
            SCOPED_TRACE("cell " + std::to_string(x) + " " + std::to_string(y));
            const Preview p = Preview::Of(b, cell, type);
            // Stands ahead of the refusal check on purpose: below that line the refused cells are
            // skipped and would go untested.
            EXPECT_EQ(p.Shifts(), kind.Shifts()) << "a refused cell shows the shift too";
            if (rules::Rules::Check(b, {x, y})) continue;
            rules::TurnEvents events;
            // The returned board is dropped and b is const, so the next cell starts from the
            // opening board again.
            rules::Rules::Apply(b, {x, y}, events);
            ++played;
            int slides = 0;
            for (const TurnEvent& e : events) {
                if (e.kind == TurnEvent::Kind::TilesShifted) {
                    ++slides;
                    EXPECT_EQ(e.value, p.shiftDx);
                    EXPECT_EQ(e.dy, p.shiftDy);
                    EXPECT_EQ(LineOf(e.cell, e.value, e.dy), p.shifted);
                }
                if (e.kind == TurnEvent::Kind::ObstaclesCleared || e.kind == TurnEvent::Kind::WormKnockedOut) {
                    ++cleared;
                    // Checked one way only: a cleared cell must be in the preview, while a
                    // previewed cell may hold nothing to clear and so bring no such event.
                    EXPECT_TRUE(Preview::Has(p.bombed, e.cell)) << "blasted at cell " << int(e.cell);
                }
            }
            // The comparisons above run only when a slide event exists, so a shifting tower whose
            // turn sent none would pass without this count.
            EXPECT_EQ(slides, kind.Shifts() ? 1 : 0);
        }
        EXPECT_GT(played, 5) << "the case plays the tower somewhere";
        if (!kind.bomb.empty()) {
            EXPECT_GT(cleared, 0) << "the case blasts something";
        }
    }
}

// The blast of a bomb in the corner: only the board's own cells on a plain board, across both
// edges on a looping one; a shifting tower on water previews the slide the other way.
TEST_F(RulesTest, PreviewsFollowTheEdgesAndTheWater) {
    auto bits = [](std::initializer_list<std::pair<int, int>> cells) {
        uint32_t b = 0;
        for (auto [x, y] : cells) b |= 1u << Board::Index(x, y);
        return b;
    };
    // The top row comes first, so the one W is the cell (4, 0), the bottom right corner.
    const std::vector<std::string> field = {"E E E E E", "E E E E E", "E E E E E", "E E E E W"};
    const Board plain = Open("[5]", field);
    const Board looping = Open("[5]", field, "[]", R"(, "edgeLoop": true)");
    EXPECT_EQ(Preview::Of(plain, Board::Index(0, 0), 5).bombed, bits({{0, 1}, {1, 0}}));
    // Left of x = 0 comes x = 4 and below y = 0 comes y = 3, which adds (4, 0) and (0, 3) to the
    // two cells of the plain board.
    EXPECT_EQ(Preview::Of(looping, Board::Index(0, 0), 5).bombed, bits({{0, 1}, {1, 0}, {0, 3}, {4, 0}}));

    const Board row = Open("[3]", field);
    const Preview onEnergy = Preview::Of(row, Board::Index(0, 0), 3);
    const Preview onWater = Preview::Of(row, Board::Index(4, 0), 3);
    EXPECT_EQ(onEnergy.shiftDx, 1);
    EXPECT_EQ(onWater.shiftDx, -1);
    EXPECT_EQ(onWater.shifted, bits({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    EXPECT_EQ(onWater.bombed, 0u);
}

} // namespace
