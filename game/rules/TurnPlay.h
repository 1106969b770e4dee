#pragma once

#include <cstdint>

#include "game/rules/Board.h"
#include "game/rules/Refusal.h"
#include "game/rules/TurnEvents.h"

namespace rules {

// Plays the effects of one build on a board in place, in the order the game shows them: the
// tower's power spreading cell by cell, mines firing, houses counting, a bomb's blast. Used by
// Rules for the player's placements and for the level's own opening; not part of the API.
class TurnPlay {
public:
    // Who sent a power change: the level's content (nobody), a tower, or a mine by index.
    static constexpr int kFromContent = -2;
    static constexpr int kFromTower = -1;

    TurnPlay(Board& board, TurnEvents* events) : board_(board), events_(events) {}

    // A designer's resource field turned into the cell's power level.
    void Init(int cell, int power);
    // Builds a tower of `type` on `cell`; the seconds its effects take.
    float Build(int cell, int type, bool playerTower);
    // Flips every switchable rock, as each turn does.
    void ToggleRocks(float delay);
    // Whether the pattern from `cell`, following every mine it meets, reaches an enemy crystal;
    // the crystals go into `result`.
    static bool FindCrystals(const Board& board, int cell, const Pattern& pattern, CheckResult& result);

private:
    struct Target {
        int8_t cell;
        float delay;
    };

    void Emit(TurnEvent::Kind kind, int cell, float delay, int value = 0, int index = 0, int other = 0,
              bool took = false);
    int Targets(int origin, const Pattern& pattern, int8_t* out) const;
    void PowerChange(int cell, int source, int power, float delay);
    void Deliver(int house, int power, float delay);
    // A warp switch whose house is powered opens its warp (Warps.cpp).
    void OpenWarp(int house, float delay);
    void MinePowerChange(int mine, int source, int power, float delay);
    bool Chained(int mine, int other) const;
    void FireMine(int mine, float delay);
    void Bomb(int cell, const Pattern& bomb, float delay);
    void DisableObstacles(int cell, float delay);
    static void WalkCrystals(const Board& board, int cell, const Pattern& pattern, uint32_t& visited,
                             CheckResult& result);

    Board& board_;
    TurnEvents* events_;
};

} // namespace rules
