#pragma once

#include <cstdint>

#include "game/rules/LevelRules.h"

namespace rules {

struct Board;

// The goals of a house-building level: house levels the player's house towers must reach.
// Goal 3 takes any house of level 3 or more; goals 1 and 2 take only their own level.
class Goals {
public:
    static constexpr int kMaxHouseTowers = 20;

    // Which goals the given house levels meet, a bit per goal in goal order: each house, in the
    // order given, claims the first unclaimed goal it fits; a house claims at most one.
    static uint8_t Claimed(const LevelRules& level, const int* houseLevels, int count);
    // Whether a house of level `house` fits goal `goal`.
    static bool Fits(int goal, int house) { return house == goal || (goal == 3 && house >= 3); }

    // The levels of the house towers the player built (what each collected), into `out`; how
    // many. Which goals they meet does not depend on their order: each house level fits goals
    // of exactly one value.
    static int HouseLevels(const Board& board, int* out);
    // The goals met on `board`, a bit per goal.
    static uint8_t Met(const Board& board);
    // Every goal is met (a level without goals always is).
    static bool AllMet(const Board& board);
};

} // namespace rules
