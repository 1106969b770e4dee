/*
 * Works out which goals of a house-building level a board meets. The levels collected by the
 * player's own collecting towers are gathered into a list, each is matched against the level's
 * goals, and the resulting bit mask is compared with a full one.
 */
#include "game/rules/Goals.h"

#include "game/rules/Board.h"

namespace rules {

uint8_t Goals::Claimed(const LevelRules& level, const int* houseLevels, int count) {
    uint8_t claimed = 0;
    for (int h = 0; h < count; ++h)
        for (int g = 0; g < level.goalCount; ++g) {
            const uint8_t bit = static_cast<uint8_t>(1u << g);
            // With goals {3, 3} and houses 4 and 3, the first house takes bit 0 and the second bit
            // 1.
            if (!(claimed & bit) && Fits(level.goals[static_cast<size_t>(g)], houseLevels[h])) {
                claimed |= bit;
                break;
            }
        }
    return claimed;
}

int Goals::HouseLevels(const Board& board, int* out) {
    int n = 0;
    for (const Board::Cell& c : board.cells) {
        // The level's own towers never count: only what the player built.
        if (c.tower == 0 || c.Has(PieceKind::Tower)) continue;
        // A cell stores its tower type plus one, 0 meaning no tower, hence the minus 1.
        if (!board.level->towers[static_cast<size_t>(c.tower - 1)].collecting) continue;
        if (n < kMaxHouseTowers) out[n++] = c.collected;
    }
    return n;
}

uint8_t Goals::Met(const Board& board) {
    int levels[kMaxHouseTowers];
    const int n = HouseLevels(board, levels);
    return Claimed(*board.level, levels, n);
}

bool Goals::AllMet(const Board& board) {
    const int goals = board.level->goalCount;
    // Three goals need mask 7; no goals need 0, which an empty claim equals.
    return Met(board) == static_cast<uint8_t>((1u << goals) - 1);
}

} // namespace rules
