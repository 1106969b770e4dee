#include "game/board/TileShifter.h"

// Filled by the tile-shifting work.
void TileShifter::ShiftTiles(Tileset&, Tile&, int, int, bool) {}

// Filled by the tile-shifting work.
void TileShifter::ShiftResources(Tileset&, int, int, bool) {}
