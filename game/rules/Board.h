#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "game/rules/LevelRules.h"
#include "game/rules/PieceKind.h"

namespace rules {

// The board of one level at one moment, as a plain value: copying it is taking a snapshot, and
// undo or restart is putting an earlier copy back. Cells are indexed x + 5 * y, x from 0 (left)
// to 4, y from 0 (bottom) to 3.
struct Board {
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 4;
    static constexpr int kCells = kWidth * kHeight;
    static constexpr int kNone = -1;

    enum CellFlag : uint8_t {
        Inactive = 1 << 0,      // the tile's object is inactive: no power, no building
        ToggleBlocking = 1 << 1, // the switchable rock here blocks now
        BombSpent = 1 << 2,     // a bomb tower stood here and is gone
        StoneLit = 1 << 3,      // the easter stone or final switch here has lit up
        CreepMarked = 1 << 4,   // creep-interface levels: a player's power has marked this tile with creep
    };

    struct Cell {
        int8_t power = 0;      // 1 energy, -1 water, 0 none
        uint8_t tower = 0;     // the built tower's type + 1, 0 for none
        uint16_t pieces = 0;   // a set of PieceKind bits
        uint8_t flags = 0;     // CellFlag bits
        uint8_t collected = 0; // what a house tower here collected (1 + cells taken in)
        uint8_t tile = 0;      // which tile of the level stands here (its starting cell)
        uint8_t mine = 0;      // the mine here, by index + 1; 0 for none

        bool Has(PieceKind kind) const { return (pieces & Bit(kind)) != 0; }
        bool operator==(const Cell&) const = default;
    };

    struct House {
        uint8_t cell = 0;
        uint8_t energy = 0; // units received, by type
        uint8_t water = 0;
        bool creeped = false;

        int Received() const { return energy + water; }
        bool operator==(const House&) const = default;
    };

    struct Mine {
        uint8_t cell = 0;
        bool on = false;
        uint32_t powers = 0; // the mines this one switched on, a bit per mine
        bool operator==(const Mine&) const = default;
    };

    // One worm: its pieces by the tile they stand on, head first. Pieces are tiles rather than
    // cells because a piece moves with its tile when rows shift or the wind pushes.
    struct Worm {
        std::array<uint8_t, LevelRules::kMaxWormLength> tiles{};
        uint8_t length = 0;
        int8_t dir = 0;      // the head's preferred direction: 0 up, 1 right, 2 down, 3 left
        bool out = false;    // knocked out by a bomb (until the bomb is undone)
        bool operator==(const Worm&) const = default;
    };

    const LevelRules* level = nullptr;
    std::array<Cell, kCells> cells{};
    std::array<House, LevelRules::kMaxHouses> houses{};
    std::array<Mine, LevelRules::kMaxMines> mines{};
    uint8_t houseCount = 0;
    uint8_t mineCount = 0;
    uint8_t trayNext = 0;      // position of the next tower in the tray's sequence
    uint8_t built = 0;         // towers the player has built
    uint16_t turn = 0;         // turns played
    uint8_t strawberries = 0;  // collected this visit
    uint8_t eastersFound = 0;
    int8_t enteredWarp = kNone; // the cell whose warp the player built on
    // The creep pieces by the tile they sit on, in the order they act each turn (the level's
    // own first, then each grown piece in the order it grew). A piece whose cell has lost its
    // creep bit (a bomb) stays listed but does nothing.
    std::array<uint8_t, kCells> creep{};
    uint8_t creepCount = 0;
    std::array<Worm, LevelRules::kMaxWorms> worms{};
    uint8_t wormCount = 0;

    static constexpr int Index(int x, int y) { return x + kWidth * y; }
    static constexpr int X(int cell) { return cell % kWidth; }
    static constexpr int Y(int cell) { return cell / kWidth; }

    // The cell at (x, y), wrapping once across the edges when `wrap` is set and the level loops
    // its edges; kNone outside the board.
    int At(int x, int y, bool wrap) const {
        if (wrap && level && level->edgeLoop) {
            // One step of wrap: the remainder keeps the sign, so far-out cells stay outside.
            if (y < 0) y += kHeight;
            y %= kHeight;
            if (x < 0) x += kWidth;
            x %= kWidth;
        }
        if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return kNone;
        return Index(x, y);
    }
    // The cell where tile `tile` stands now, or kNone.
    int CellOfTile(int tile) const {
        for (int cell = 0; cell < kCells; ++cell)
            if (cells[static_cast<size_t>(cell)].tile == tile) return cell;
        return kNone;
    }
    // The worm in play with a piece on `cell`, or kNone.
    int WormAt(int cell) const;
    bool Active(int cell) const { return !(cells[static_cast<size_t>(cell)].flags & Inactive); }

    bool HasTower(int cell) const;
    // Something tagged as a blocker stands here: rocks, an enemy crystal, a blocking switchable rock.
    bool HasRocks(int cell) const;
    bool IsBlocked(int cell) const;
    // A tower may be built here: a free, powered cell, or a warp entrance.
    bool CanBuild(int cell) const;

    bool HousePowered(int house) const;
    // Which markers of a house are lit, a bit per need in marker order.
    uint8_t LitMarkers(int house) const;
    int MineAt(int cell) const { return cells[static_cast<size_t>(cell)].mine - 1; }

    // A warp took the player's tower: the level is being left, no move follows.
    bool InWarp() const { return enteredWarp != kNone; }

    // The tower type the tray offers now, or kNone when none is left.
    int Offered() const;
    bool IsWon() const;
    // The lit final switch has started the secret ending: the level is left for the end
    // screen, won or not, and no move follows.
    bool SecretEndingStarted() const;
    // Whether undo and restart may take moves back: never on a creep-interface level.
    bool UndoAllowed() const { return !level || !level->creepInterface; }
    // The level is over, by its win or by the secret ending.
    bool IsOver() const { return IsWon() || SecretEndingStarted(); }

    bool operator==(const Board&) const = default;
};

static_assert(std::is_trivially_copyable_v<Board>, "a board copies as plain bytes");

} // namespace rules
