#pragma once

#include <vector>

#include "game/board/TowerScript.h"
#include "game/rules/Refusal.h"

namespace qv {
class GameObject;
}
class GameManager;
class Tile;
class Tileset;

// The one move of the game: the tower the tray offers now goes onto the tile in cell (x, y).
// Every placement goes through it, whoever asks: the drag controller's drop, the keyboard and
// controller, `quorvane sim` and the tests.
//
//   PlaceTower move{2, 1};
//   if (move.Check(gm) == PlaceTower::Refusal::None) move.Execute(gm);
//
// Check only looks: it changes nothing. Execute checks again and plays the move as a drop does:
// the offered tower is picked at the button, and either lands on the tile in 0.2 s (the level
// controller records and builds it and the turn follows) or, refused, flies back to the button.
// A move while no tower can be taken (Refusal::NotOffered) does nothing at all.
//
// The board's part of the check (R2 to R4) is the board model's Rules::Check on the state the
// board component holds; when the tower lands, the model plays the placement (Rules::Apply) and
// the scene shows it. A board loaded without a model (a mechanic the model does not play yet)
// answers from its tiles.
class PlaceTower {
public:
    enum class Refusal {
        None,
        // No tower can be taken now: none offered, the button locked or disabled, a lock timer
        // running, the level won, or a tower already landing or dragged by another hand.
        NotOffered,
        // R1: the drop was over the interface (only a pointer's drop can be).
        OverInterface,
        // R2: no tile there, or the tile is not active.
        NoTile,
        // R3: the tile does not take a tower (blocked, unpowered, its resource gone, no warp),
        // or the return was forced.
        TileRefuses,
        // R4: the tower's power would reach an enemy crystal, also through mines.
        EnemyCrystal,
    };

    int x = 0;
    int y = 0;

    PlaceTower(int cellX, int cellY) : x(cellX), y(cellY) {}

    Refusal Check(const GameManager& gm) const;
    Refusal Execute(GameManager& gm) const;

    // The board's part of the check, shared with the drag controller's drop: may the offered
    // tower, of `pattern`, stand on `tile`? The crystals in reach are added to `crystals` when
    // given.
    static Refusal CheckTile(Tileset* board, Tile* tile, const std::vector<TowerScript::PowerOffset>& pattern,
                             bool forceReturn, std::vector<qv::GameObject*>* crystals = nullptr);
    // "none", "not offered", "over the interface", "no tile", "tile refuses", "enemy crystal".
    static const char* Describe(Refusal refusal);
    // Why the move is refused, in a player's words (the model's reason), or "" for none.
    static const char* Reason(Refusal refusal);
    // The move command's refusal for the model's.
    static Refusal FromModel(rules::Refusal refusal);
};

// The refusal type by a name of its own, for classes whose own operations are called PlaceTower.
using PlaceRefusal = PlaceTower::Refusal;
