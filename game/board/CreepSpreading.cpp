/*
 * Grows creep over the board turn by turn and takes it back on undo. Start hooks the piece to the
 * level controller's turn and undo events and finds its tile. A turn tries the four neighbours and
 * records the pieces grown and the houses creeped under the turn's number; undoing that number
 * reverses what the record holds. A grown piece gets the same prefab, so it can spread in its turn
 * once it is hooked up itself.
 */
#include "game/board/CreepSpreading.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/board/HouseScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/TowerScript.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

void CreepSpreading::Start() {
    gm = GameManager::instance;
    if (gm) {
        gm->onNextTurn.Add(*this, "Turn", [this](int32_t id) { Turn(id); });
        gm->onUndoTurn.Add(*this, "UndoTurn", [this](int32_t id) { UndoTurn(id); });
    } else {
        qv::Log::Warning("Missing GameManager");
    }
    qv::GameObject* board = qv::GameObject::FindWithTag("Tileset");
    tileset = board ? board->GetComponent<Tileset>() : nullptr;
    if (tileset) {
        // A tile that is already set, as SpawnCreep does for a grown piece, is kept; otherwise the
        // position decides.
        if (!tile) tile = tileset->GetTileAt(transform().position(), true);
        if (!tile) qv::Log::Warning("Invalid position?");
    } else {
        qv::Log::Warning("Missing Tileset");
    }
    animator = gameObject().GetComponentInChildren<qv::Animator>(true);
    if (!animator) qv::Log::Warning("Missing animator!");
}

void CreepSpreading::OnDestroy() {
    // Recede calls this by hand and then clears gm, so the call at the real destruction ends here.
    if (!gm) return;
    gm->onNextTurn.Remove(*this, "Turn");
    gm->onUndoTurn.Remove(*this, "UndoTurn");
}

// The turn number is the index, and the list grows to reach it: number 5 on an empty list makes
// six records, 0 to 5. Negative numbers share record 0. Growing can move the records, so a
// returned reference holds only until the next call.
CreepSpreading::TurnChange& CreepSpreading::RecordOf(int32_t turnId) {
    const size_t at = turnId < 0 ? 0 : static_cast<size_t>(turnId);
    if (turnChanges.size() <= at) turnChanges.resize(at + 1);
    return turnChanges[at];
}

void CreepSpreading::Turn(int32_t turnId) {
    if (!tile) return;
    TurnChange& tc = RecordOf(turnId);
    // A number can come round again after an undo, so what the record held before is dropped, even
    // if the piece is inactive and does nothing this turn.
    tc = {};
    if (!gameObject().activeInHierarchy()) return;
    Tile& from = *tile;
    const int x = from.x, y = from.y;
    bool grew = false;
    // The |= form runs all four attempts; a chain of || would stop at the first direction that
    // grew.
    grew |= TrySpread(from, tileset ? tileset->GetTileAt(x, y + 1, true) : nullptr, tc);
    grew |= TrySpread(from, tileset ? tileset->GetTileAt(x, y - 1, true) : nullptr, tc);
    grew |= TrySpread(from, tileset ? tileset->GetTileAt(x + 1, y, true) : nullptr, tc);
    grew |= TrySpread(from, tileset ? tileset->GetTileAt(x - 1, y, true) : nullptr, tc);
    if (grew && animator) animator->SetTrigger("spread");
}

bool CreepSpreading::TrySpread(Tile& from, Tile* to, TurnChange& tc) {
    if (!to || !to->gameObject().activeInHierarchy()) return false;
    if (to->HasCreep() || to->HasRocks() || to->HasWorm()) return false;
    const bool houseBuilding = gm && gm->lvlmanager && gm->lvlmanager->isHouseBuildingLevel;
    if (to->HasTower()) {
        // House towers do not stop creep on house-building levels; they only look creeped.
        if (!houseBuilding || to->GetMine()) return false;
        if (qv::GameObject* tower = to->GetTower())
            if (auto* ts = tower->GetComponent<TowerScript>()) ts->SetCreeped();
    }
    if (qv::GameObject* houseObject = to->GetHouse()) {
        HouseScript* house = houseObject->GetComponent<HouseScript>();
        if (house) {
            // A house with power on the way stops creep as well, since powered itself is only set
            // once the unit is counted.
            if (house->powered || house->pendingPowered || house->isMine) return false;
            house->SetCreeped(true);
            tc.creepedHouses.emplace_back(house);
        }
    }
    if (qv::GameObject* grown = SpawnCreep(from, *to)) tc.childrenCreep.emplace_back(grown);
    return true;
}

qv::GameObject* CreepSpreading::SpawnCreep(Tile& from, Tile& to) {
    if (!creepPrefab) return nullptr;
    // It belongs to the target tile but starts at the parent piece's position, which gives the
    // move below a distance to cover.
    qv::GameObject* grown = qv::Object::Instantiate(*creepPrefab, &to.gameObject(), from.transform().position());
    if (auto* spreading = grown->GetComponent<CreepSpreading>()) {
        spreading->tile = tileset ? tileset->GetTileAt(to.transform().position(), true) : &to;
        spreading->creepPrefab = creepPrefab;
    }
    to.HideResourceAfterCreep();
    // It creeps over from its parent piece and swells to full size.
    grown->transform().SetLocalScale({0.4f, 0.4f, 1});
    qv::Tweens::Move(grown->transform(), to.transform().position(), kGrowTime).SetEase(qv::Ease::OutCubic);
    qv::Tweens::ScaleTo(grown->transform(), qv::Vec3{1, 1, 1}, kGrowTime).SetEase(qv::Ease::OutSine);
    return grown;
}

void CreepSpreading::UndoTurn(int32_t turnId) {
    if (!tile) return;
    TurnChange& tc = RecordOf(turnId);
    for (qv::Ref<qv::GameObject>& child : tc.childrenCreep) {
        // The piece may have been destroyed since the turn that grew it.
        if (!child) continue;
        // SpawnCreep made the tile the piece's parent, so the parent is where the hidden resource
        // comes back.
        if (Tile* on = child->parent() ? child->parent()->GetComponent<Tile>() : nullptr) on->ShowResourceAfterCreep();
        Recede(*child);
    }
    tc.childrenCreep.clear();
    for (qv::Ref<HouseScript>& house : tc.creepedHouses)
        if (house) house->SetCreeped(false);
    tc.creepedHouses.clear();
}

void CreepSpreading::Recede(qv::GameObject& piece) {
    // Off the tile and out of the turns at once, so the tile is free again this very frame.
    if (auto* spreading = piece.GetComponent<CreepSpreading>()) {
        // Unhooked by hand because the object lives on for another 0.35 s, and a turn played in
        // that time would make it spread.
        spreading->OnDestroy();
        spreading->gm = nullptr;
        // Without a tile, Turn and UndoTurn return at once.
        spreading->tile = nullptr;
    }
    piece.tag = "Untagged";
    qv::Tweens::ScaleTo(piece.transform(), qv::Vec3{0.2f, 0.2f, 1}, kRecedeTime).SetEase(qv::Ease::InBack);
    // The extra 0.05 s lets the shrinking finish before the object goes.
    qv::Object::Destroy(&piece, kRecedeTime + 0.05f);
}
