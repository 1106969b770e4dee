/*
 * Decides whether the offered tower may go on a cell, and plays that move. Check first asks
 * whether a tower can be taken at all, then passes the tile and the tower's pattern to CheckTile,
 * which asks the board model if there is one and the tiles otherwise. Execute runs Check, picks
 * the tower up unless it is already in hand, and leaves the landing or the return to the button.
 * The model's refusals are translated into this class's own by FromModel, and Reason goes the
 * other way to borrow the model's wording.
 */
#include "game/level/PlaceTower.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"

namespace {

using Pattern = std::vector<TowerScript::PowerOffset>;

// Whether the button's tower is being dragged by hand now (the keyboard and controller move it
// themselves before they place it).
bool DraggedFromButton(const TowerSpawnerPro& spawner, const EventTriggerProxy& button) {
    // With autoMove set the tower is not in the player's hand, so this is false even when the
    // button owns it.
    return spawner.draggedTowerInstance && spawner.draggedTowerOwner.get() == &button && !spawner.autoMove;
}

// Whether the button would hand out its tower to a press now.
bool Pickable(const GameManager& gm, const TowerSpawnerPro& spawner, const EventTriggerProxy& button) {
    // One tower at a time: a drag in progress, from whichever button, rules out a new pick.
    if (spawner.draggedTowerInstance || spawner.draggedTowerPrefab) return false;
    if (!button.towerPrefab || button.locked || button.drag || button.drop) return false;
    // A button object without a Button component is not held back by this test.
    if (const qv::Button* press = button.ButtonComponent(); press && !press->enabled()) return false;
    return gm.restartButtonLockTimer <= 0 && gm.buildTowerButtonLockTime <= 0;
}

// The tower that the move would place: false when none can be taken; else its pattern.
bool TakenTower(const GameManager& gm, Pattern& pattern) {
    const TowerSpawnerPro* spawner = gm.towerspawner.get();
    const EventTriggerProxy* button = gm.towerButton.get();
    if (!GameManager::canDoActions || !spawner || !button) return false;
    if (DraggedFromButton(*spawner, *button)) {
        // A tower in hand has its pattern on the spawner already; one still in the tray has it
        // read from its prefab below.
        pattern = spawner->powerOffsets;
        return true;
    }
    if (!Pickable(gm, *spawner, *button)) return false;
    pattern = TowerSpawnerPro::PowerOffsetsOf(button->towerPrefab);
    return true;
}

Tile* TileAt(const GameManager& gm, int x, int y) {
    Tileset* board = gm.tileset.get();
    return board ? board->GetTileAt(x, y, false) : nullptr;
}

} // namespace

PlaceTower::Refusal PlaceTower::FromModel(rules::Refusal refusal) {
    switch (refusal) {
    case rules::Refusal::None: return Refusal::None;
    case rules::Refusal::OverInterface: return Refusal::OverInterface;
    case rules::Refusal::NoTile: return Refusal::NoTile;
    case rules::Refusal::TileRefuses: return Refusal::TileRefuses;
    case rules::Refusal::EnemyInRange: return Refusal::EnemyCrystal;
    // These four concern the state of the game rather than the cell, so they share one answer.
    case rules::Refusal::NothingOffered:
    case rules::Refusal::LevelWon:
    case rules::Refusal::WarpTaken:
    case rules::Refusal::EndingStarted: return Refusal::NotOffered;
    }
    return Refusal::NotOffered;
}

PlaceTower::Refusal PlaceTower::CheckTile(Tileset* board, Tile* tile, const Pattern& pattern, bool forceReturn,
                                          std::vector<qv::GameObject*>* crystals) {
    // Comes before the model is asked, since the tile's coordinates are read for that query.
    if (!tile || !tile->gameObject().activeInHierarchy()) return Refusal::NoTile;
    if (board && board->model) {
        // The model gets only the cell and forceReturn; `pattern` matters only on the path without
        // a model.
        const rules::CheckResult result = board->model->Check({tile->x, tile->y, false, forceReturn});
        if (result.refusal == rules::Refusal::EnemyInRange && crystals)
            for (int i = 0; i < result.crystalCount; ++i) {
                // The model names crystals by cell index, which is turned back into x and y to
                // find the scene object. Cells with no tile or no enemy object are skipped, so the
                // list can be shorter than crystalCount.
                const int cell = result.crystals[static_cast<size_t>(i)];
                if (Tile* at = board->GetTileAt(rules::Board::X(cell), rules::Board::Y(cell), false))
                    if (qv::GameObject* crystal = at->GetEnemy()) crystals->push_back(crystal);
            }
        return FromModel(result.refusal);
    }
    // A forced return refuses even a tile that could be built on.
    if (!tile->CanBuild() || forceReturn) return Refusal::TileRefuses;
    if (!board) return Refusal::None;
    std::vector<qv::GameObject*> reached;
    board->WillPowerRocks(reached, *tile, pattern);
    if (reached.empty()) return Refusal::None;
    // Appended, so what the caller's list already holds stays.
    if (crystals) crystals->insert(crystals->end(), reached.begin(), reached.end());
    return Refusal::EnemyCrystal;
}

PlaceTower::Refusal PlaceTower::Check(const GameManager& gm) const {
    Pattern pattern;
    if (!TakenTower(gm, pattern)) return Refusal::NotOffered;
    return CheckTile(gm.tileset.get(), TileAt(gm, x, y), pattern, false);
}

PlaceTower::Refusal PlaceTower::Execute(GameManager& gm) const {
    const Refusal refusal = Check(gm);
    // Only NotOffered ends the move here. Any other refusal goes on, so the tower is still picked
    // up and the button deals with the refused drop.
    if (refusal == Refusal::NotOffered) return refusal;
    // Both references are set by now: TakenTower fails without a spawner or button, and Check
    // reports that as NotOffered.
    TowerSpawnerPro& spawner = *gm.towerspawner;
    EventTriggerProxy& button = *gm.towerButton;
    if (!DraggedFromButton(spawner, button)) {
        if (!button.PickTower(nullptr)) return Refusal::NotOffered;
        // A tutorial tower glides to its own target and is placed there by itself.
        if (spawner.autoMove) return Refusal::None;
    }
    // The answer returned is the button's own, not the one Check gave above; the tile passed may
    // be null when the cell has none.
    return button.PlaceTowerOn(TileAt(gm, x, y));
}

const char* PlaceTower::Reason(Refusal refusal) {
    switch (refusal) {
    case Refusal::None: return "";
    case Refusal::NotOffered: return "no tower can be taken now";
    case Refusal::OverInterface: return rules::ReasonOf(rules::Refusal::OverInterface);
    case Refusal::NoTile: return rules::ReasonOf(rules::Refusal::NoTile);
    case Refusal::TileRefuses: return rules::ReasonOf(rules::Refusal::TileRefuses);
    case Refusal::EnemyCrystal: return rules::ReasonOf(rules::Refusal::EnemyInRange);
    }
    return "";
}

const char* PlaceTower::Describe(Refusal refusal) {
    switch (refusal) {
    case Refusal::None: return "none";
    case Refusal::NotOffered: return "not offered";
    case Refusal::OverInterface: return "over the interface";
    case Refusal::NoTile: return "no tile";
    case Refusal::TileRefuses: return "tile refuses";
    case Refusal::EnemyCrystal: return "enemy crystal";
    }
    return "none";
}
