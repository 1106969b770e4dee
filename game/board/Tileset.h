#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/board/BoardState.h"
#include "game/board/TowerScript.h"

namespace qv {
class GameObject;
}
class GameManager;
class HouseScript;
class LVLsettings;
class MineScript;
class Tile;
class ToggleRocks;

// The level's board: 5 columns by 4 rows of tiles. It gives each tile its cell when it is
// built, answers which tile is at a cell or world point (wrapping on edge-loop levels), and
// applies towers' power patterns. It holds the board model of its level, the state that the
// move command checks and plays placements on and that undo and restart put back.
class Tileset : public qv::Component {
public:
    static constexpr int MAP_WIDTH = 5;
    static constexpr int MAP_HEIGHT = 4;

    // One row of the designer's layout: tile objects, left to right.
    struct TileRow {
        std::vector<qv::Ref<qv::GameObject>> row;
    };

    std::vector<TileRow> tiles; // top row first; fixed for the whole level
    std::vector<qv::Ref<::ToggleRocks>> allRocks;
    std::vector<qv::Ref<Tile>> allTiles;
    qv::Ref<Tile> map[MAP_WIDTH][MAP_HEIGHT];
    qv::Vec3 startTilePos[MAP_WIDTH][MAP_HEIGHT];
    float tileSize = 1.2f;
    bool initialized = false;
    bool edgeLoop = false;
    qv::Ref<LVLsettings> lvlSettings;
    std::vector<qv::Ref<Tile>> willPowerTiles;
    // The board model of the level, made by the level loader; none for a board that was not
    // loaded from a level file or that holds a mechanic the model does not play yet, whose
    // tiles then answer for themselves.
    std::unique_ptr<BoardState> model;
    // One record per forward wind push, newest last: the tiles it swapped (the resource tile
    // and the free tile it changed places with) and the tiles it gave a history entry. Undoing
    // the push swaps back exactly these.
    struct WindPush {
        struct Swap {
            qv::Ref<Tile> moved, freed;
        };
        std::vector<Swap> swaps;
        std::vector<qv::Ref<Tile>> recorded;
    };
    std::vector<WindPush> windPushes;

    void Start() override;
    // Registers the tiles at their cells; the first time also starts the pre-placed towers,
    // collects the switchable rocks and reads the level settings.
    void Build();

    Tile* GetTileAt(int x, int y, bool allowWrap);
    Tile* GetTileAt(float x, float y, bool allowWrap);
    Tile* GetTileAt(qv::Vec3 at, bool allowWrap);
    int GridX(float x) const;
    int GridY(float y) const;
    void RebuildTileMap();
    void StartBuilding();
    void CancelBuilding();

    // Applies `powerChange` to every tile of the pattern from `startTile`; returns the seconds
    // the spread takes. A player's tower on a board with a model plays the cells and delays of
    // the model's turn instead.
    float ChangeTilesPower(TowerScript* tower, Tile& startTile, int powerChange,
                           const std::vector<TowerScript::PowerOffset>& offsets);
    // The enemy crystals the tower's power would reach, following every mine on the way.
    std::vector<qv::GameObject*>& WillPowerRocks(std::vector<qv::GameObject*>& rocks,
                                                 Tile& startTile, TowerScript& tower);
    // The same for a pattern of a tower not yet made (a move being checked).
    std::vector<qv::GameObject*>& WillPowerRocks(std::vector<qv::GameObject*>& rocks, Tile& startTile,
                                                 const std::vector<TowerScript::PowerOffset>& pattern);

    void ShiftTiles(Tile& from, int x, int y, bool undo);
    void ShiftResources(int x, int y, bool undo);
    bool ShiftResourceIfPossible(int ox, int oy, int shiftX, int shiftY, float moveDuration);
    // Every mine takes its on flag and its links from the model's board now (after an undo or
    // a restart, and once the board is built); nothing without a model.
    void SyncMinesWithModel();
    // Every house takes its units, markers and power from the model's board now: it keeps
    // the units the board counts, in the order they came.
    void SyncHousesWithModel();

    // The model's turn of the player's tower being built on `startTile`, or none (a level's own
    // tower, a mine, a board without a model).
    const rules::Turn* TurnOf(const TowerScript* tower, const Tile& startTile) const;
    // One moment of a bomb's blast in the model's turn (its CellBlasted and WormKnockedOut
    // events): each cell hit clears its obstacles, with the explosion where the model says the
    // blast shows, and each worm hit is knocked out.
    void PlayBlast(const std::vector<rules::TurnEvent>& blast);
    // After an undo put the model's earlier board back: what the undone turn moved and cleared
    // is taken back (its slides reversed, the reversed explosions where its blast showed), then
    // the tiles take their cells and their obstacles from the model's board now.
    void TakeBackTurn(const rules::TurnEvents& undone);
    // Every tile goes to the cell the model's board gives it.
    void SyncTilesWithModel();
    // Rocks, enemy crystals, switchable rocks and creep are shown where the model's board has
    // them and hidden where a bomb cleared them; worms are in play or knocked out as it says.
    void SyncObstaclesWithModel();

    // Flips every switchable rock: their tags at once, their looks `delay` seconds later (the
    // turn passes 0.7 s, an undo 1/15 s).
    void ToggleRocks(float delay);

private:
    // A turn of the model being shown: its events, and the scene's mine of each of the model's
    // mines as the turn began. Shared with the delayed calls that show it.
    struct Playback {
        rules::TurnEvents events;
        std::vector<qv::Ref<MineScript>> mines;
        MineScript* Mine(int index) const;
    };
    // What followed the power reaching a cell at events[from - 1]: the mines it linked and
    // fired and the cells their spreads reached, all in that same moment.
    void PlayChain(const Playback& playback, int from);
    // Shows events[at] on the board (a delivery with its outcome, which follows it); the index
    // of the last event it took.
    int PlayEvent(const Playback& playback, int at);
    // The board as the level opens, from the model's opening events: the designer's fields, the
    // level's own towers with their spreads, the mines they fire, the houses they reach.
    void PlayOpening();
    MineScript* MineAt(int cell);
    HouseScript* HouseAt(int cell);
    // Shows the delivery at events[at] with its outcome (the events after it of the same
    // house); the index of the last event it took.
    int PlayDelivery(const rules::TurnEvents& events, int at);
    qv::Routine ToggleRocksDelayed(float delay);
    void ToggleRocksInternal();
    // The tile that started in cell `number` (the model's name for it), or none.
    Tile* TileNumbered(int number) const;
    // Schedules each tile the model says the tower reaches at the model's delay; the spread's
    // time.
    float PlaySpread(TowerScript& tower, const rules::Turn& turn, GameManager& gm);
    // While the opening plays, the level's own towers are built without spreading themselves.
    bool playingOpening_ = false;
    void WillPowerWalk(std::vector<qv::GameObject*>& rocks, Tile& start,
                       const std::vector<TowerScript::PowerOffset>& pattern);
};
