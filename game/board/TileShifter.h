#pragma once

#include <string>

namespace qv {
class Transform;
struct Vec3;
}
class Tile;
class Tileset;

// Moving whole tiles with everything on them: a shifting tower sliding its row or column as a
// ring, and the wind pushing resource tiles into the free tiles downwind. Each forward wind push
// is recorded on the board (which tiles it swapped, and which tiles it gave a history entry), so
// that undoing it swaps back exactly those tiles, whatever the enemies did in between.
class TileShifter {
public:
    static constexpr float kMoveTime = 0.6f;

    static void ShiftTiles(Tileset& board, Tile& from, int x, int y, bool undo);
    static void ShiftResources(Tileset& board, int x, int y, bool undo);
    // One forward push of the resource in cell (ox, oy); whether its tile moved.
    static bool ShiftResourceIfPossible(Tileset& board, int ox, int oy, int shiftX, int shiftY, float moveDuration);

    // Sends the tile to cell (x, y) by the straight way, in kMoveTime; the caller rebuilds the map.
    static void MoveHome(Tileset& board, Tile& tile, int x, int y);

private:
    static void UndoLastPush(Tileset& board);
    static void Swap(Tileset& board, Tile& s, Tile& d, float moveDuration);
    // Ends any movement still running on the tile at its end point.
    static void FinishMoving(Tile& tile);
    static std::string MoveId(const Tile& tile);
};
