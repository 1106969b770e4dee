#pragma once

class Tile;
class Tileset;

// Sliding a row or column of tiles and pushing resources with the wind. Placeholder: filled by
// the tile-shifting work; until then a shift leaves the board as it is.
class TileShifter {
public:
    static void ShiftTiles(Tileset& board, Tile& from, int x, int y, bool undo);
    static void ShiftResources(Tileset& board, int x, int y, bool undo);
};
