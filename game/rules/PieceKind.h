#pragma once

#include <cstdint>

namespace rules {

// Everything that can stand on a cell besides a built tower. The value is the piece's bit in
// a cell's piece set.
enum class PieceKind : uint8_t {
    House,
    Rocks,
    ToggleRocks,
    EnemyCrystal,
    Mine,
    Tower, // pre-placed by the level
    Creep,
    Worm,
    Strawberry,
    Warp,
    WarpSwitch,
    EasterStone,
    FinalSwitch,
    Count
};

constexpr uint16_t Bit(PieceKind kind) { return static_cast<uint16_t>(1u << static_cast<unsigned>(kind)); }

} // namespace rules
