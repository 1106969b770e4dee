#pragma once

#include "game/rules/Board.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// Worms, the burrowing enemy: after each turn (after all creep), each worm in play, by
// ascending turn order, moves its head up to its move count of steps, each onto a neighbouring
// free tile with a resource, which it eats; the body follows piece by piece. The head tries its
// preferred direction first and turns clockwise after each failure.
class Worms {
public:
    // Directions, clockwise from up, and their steps on the board (y grows upwards).
    static constexpr int kMoves[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};

    // `turn` is the number of the turn being played; in turn 0 each head takes its first
    // direction from the way it lies.
    static void Play(Board& board, int turn, TurnEvents* events, float delay);
    // A bomb hit the worm piece on `cell`: the whole worm leaves play until the bomb is undone.
    static void KnockOut(Board& board, int cell, TurnEvents* events, float delay);
    // The first direction of a head from its first body piece (unchanged for a worm of one).
    static int StartDirection(const Board& board, int worm, int dir);
    // A step of one piece: seconds of movement, then of eating or following.
    static constexpr float kStep = 0.5f;

private:
    static int Target(const Board& board, int worm, uint32_t targets, int& dir);
    static void Step(Board& board, int worm, int target);
};

} // namespace rules
