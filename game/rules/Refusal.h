#pragma once

#include <array>
#include <cstdint>

namespace rules {

// Why a placement is refused. The drag controller's four refusals come first, in the order it
// tests them; the last two are the moments when there is nothing to drop at all.
enum class Refusal : uint8_t {
    None,
    OverInterface, // R1: let go over the interface
    NoTile,        // R2: no active tile under the drop point
    TileRefuses,   // R3: the tile is blocked, unpowered, or the tower was taken back
    EnemyInRange,  // R4: the tower's power, following mines, would reach an enemy crystal
    NothingOffered, // the tray has no tower left
    LevelWon,       // the level is won: no more moves
    WarpTaken,      // a warp took the last tower: the level is being left
    EndingStarted,  // the final switch started the secret ending: the level is being left
};

// The outcome of checking a placement: the refusal, the cell it concerns, and for R4 the
// crystals in range, in the order the walk finds them.
struct CheckResult {
    Refusal refusal = Refusal::None;
    int8_t cell = -1;
    uint8_t crystalCount = 0;
    std::array<uint8_t, 20> crystals{};

    explicit operator bool() const { return refusal != Refusal::None; }
    const char* Reason() const;
};

const char* ReasonOf(Refusal refusal);

} // namespace rules
