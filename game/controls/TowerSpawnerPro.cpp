/*
 * Runs a tower drag from the pick to the landing or the return. PickTower creates the tower and
 * fills the drag state, Update moves it and marks the tile under it, and a drop goes through
 * BeginDrop and Decide to either Build, which normally ends in Land after a short tween, or
 * ReturnDragged. These steps share the dragged template, instance and owner, so the order in which
 * they are cleared matters. Tween callbacks hold Refs and test them, because the spawner, the
 * tower or the tile can be gone by the time they run.
 */
#include "game/controls/TowerSpawnerPro.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/board/BoardTemplates.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/TowerScript.h"
#include "game/content/LVLsettings.h"
#include "game/controls/ControlsSounds.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/InputUtils.h"
#include "game/controls/IsOverUI.h"
#include "game/controls/Squeeze.h"
#include "game/level/GameManager.h"

qv::EngineWide<qv::Vec2> TowerSpawnerPro::towerOffset{qv::Vec2{0, 0}};
qv::EngineWide<bool> TowerSpawnerPro::dragging{false};
std::function<void(TowerSpawnerPro::Haptic)> TowerSpawnerPro::haptics;

namespace {

const char* const kFlashMix = "_FlashMix";

std::string NameOf(const qv::ObjectTemplate* t) { return t ? t->name : std::string("none"); }

void SetChildActive(qv::GameObject& tower, const char* child, bool active) {
    if (qv::GameObject* c = tower.FindChild(child)) c->SetActive(active);
}

// The tower's picture: its "Body" child's renderer; towers drawn by their own object (the
// shared tower templates) name that renderer as their TowerScript's sprite.
qv::SpriteRenderer* BodyRenderer(qv::GameObject& tower) {
    // A "Body" child settles the answer even when it has no renderer; the other two sources are
    // tried only without such a child.
    if (qv::GameObject* body = tower.FindChild("Body")) return body->GetComponent<qv::SpriteRenderer>();
    if (TowerScript* ts = tower.GetComponent<TowerScript>())
        if (ts->sprite) return ts->sprite.get();
    return tower.GetComponent<qv::SpriteRenderer>();
}

bool HasTowerScript(const qv::ObjectTemplate& t) {
    for (const auto& c : t.components)
        if (c.type == "TowerScript") return true;
    return false;
}

} // namespace

GameManager* TowerSpawnerPro::Manager() const {
    // A manager assigned to this component wins over the global instance.
    return gameManager ? gameManager.get() : GameManager::instance.get();
}

// Templates are compared by address, so an equal copy is not found, and the first match gives the
// type. The shared towers are searched even when a spawner exists, so a shared template keeps its
// index although the spawner has a list of its own.
int TowerSpawnerPro::TowerTypeOf(const qv::ObjectTemplate* prefab) {
    if (!prefab) return -1;
    if (TowerSpawnerPro* spawner = qv::GameObject::FindObjectOfType<TowerSpawnerPro>(true)) {
        for (size_t i = 0; i < spawner->towerPrefabs.size(); ++i)
            if (spawner->towerPrefabs[i].get() == prefab) return static_cast<int>(i);
    }
    const auto& shared = BoardTemplates::Default().towers;
    for (size_t i = 0; i < shared.size(); ++i)
        if (shared[i].get() == prefab) return static_cast<int>(i);
    return -1;
}

const qv::Sprite* TowerSpawnerPro::BodySpriteOf(const qv::ObjectTemplate* prefab) {
    if (!prefab) return nullptr;
    // Made under an inactive holder, so that none of the tower's own behaviour wakes up.
    qv::GameObject* holder = qv::GameObject::Create("BodySpriteProbe");
    holder->SetActive(false);
    qv::GameObject* copy = qv::Object::Instantiate(*prefab, holder);
    const qv::Sprite* sprite = nullptr;
    if (copy)
        if (qv::SpriteRenderer* r = BodyRenderer(*copy)) sprite = r->sprite();
    qv::Object::DestroyImmediate(holder);
    return sprite;
}

std::vector<TowerScript::PowerOffset> TowerSpawnerPro::PowerOffsetsOf(const qv::ObjectTemplate* prefab) {
    if (!prefab) return {};
    qv::GameObject* holder = qv::GameObject::Create("PatternProbe");
    holder->SetActive(false);
    qv::GameObject* copy = qv::Object::Instantiate(*prefab, holder);
    // Filled by value, so the pattern outlives the probe destroyed below.
    std::vector<TowerScript::PowerOffset> pattern;
    if (copy)
        if (TowerScript* ts = copy->GetComponent<TowerScript>()) pattern = ts->powerOffsets;
    qv::Object::DestroyImmediate(holder);
    return pattern;
}

void TowerSpawnerPro::Start() {
    if (!gameManager) gameManager = GameManager::instance;
    // Has to come before the checks below, so that the shared templates are checked too.
    if (towerPrefabs.empty()) {
        const auto& shared = BoardTemplates::Default().towers;
        towerPrefabs.assign(shared.begin(), shared.end());
    }
    for (size_t i = 0; i < towerPrefabs.size(); ++i) {
        // The checks only log. A null entry stays in the list, because the index is the tower type
        // and removing it would shift all later types.
        if (!towerPrefabs[i]) qv::Log::Error("Missing tower prefab at " + std::to_string(i));
        else if (!HasTowerScript(*towerPrefabs[i])) qv::Log::Error("Missing TowerScript at " + std::to_string(i));
    }
    // On mobile the tower rides 0.25 units above the finger. PointerWorld adds this offset, so the
    // drop also picks the tile under the tower and not the one under the finger.
    towerOffset = qv::Application::isMobilePlatform() ? qv::Vec2{0, 0.25f} : qv::Vec2{0, 0};
}

void TowerSpawnerPro::Reset(const LVLsettings* settings) {
    // Container and tileset are dropped along with the drag, so both must be assigned again before
    // the next pick can use them.
    towerContainer.reset();
    tileset.reset();
    draggedTowerPrefab = nullptr;
    draggedTowerInstance.reset();
    draggedTowerOwner.reset();
    powerOffsets.clear();
    dragging = false;
    autoMove = false;
    previouslyDraggedTile.reset();
    mix = 0;
    StopAllRoutines();
    autoMoveTargets.clear();
    // The position in this list is the tower's order id, as PickTower looks it up.
    if (settings) autoMoveTargets.assign(settings->autoMoveTargets.begin(), settings->autoMoveTargets.end());
}

bool TowerSpawnerPro::isValidTowerPrafab(const qv::ObjectTemplate* prefab) const {
    if (!prefab) return false;
    for (const auto& t : towerPrefabs)
        if (t.get() == prefab) return true;
    return false;
}

void TowerSpawnerPro::ChangeDrawSorting(qv::GameObject& tower, const std::string& layer, int order) {
    if (qv::SpriteRenderer* r = BodyRenderer(tower)) {
        r->sortingLayerName = layer;
        r->sortingOrder = order;
    }
}

qv::Vec3 TowerSpawnerPro::PointerWorld() const {
    qv::Vec3 p = InputUtils::WorldMousePosition();
    return {p.x + towerOffset->x, p.y + towerOffset->y, 0};
}

int TowerSpawnerPro::PointerOverCount() const {
    if (isOverUI) return isOverUI->getOverCount();
    return IsOverUI::OverCountAt(InputUtils::ScreenPointerPosition());
}

void TowerSpawnerPro::PickTower(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, int towerOrderId) {
    // An open pick is recognised by its template, not by the dragging flag. A second pick is
    // logged and leaves the first one untouched.
    if (draggedTowerPrefab) {
        qv::Log::Error("Already dragging a tower " + NameOf(prefab));
        return;
    }
    if (!isValidTowerPrafab(prefab)) {
        qv::Log::Error("Invalid tower prefab! " + NameOf(prefab));
        return;
    }
    dragging = true;
    lastDrop = PlaceRefusal::None;
    draggedTowerOwner = &owner;
    draggedTowerPrefab = prefab;
    ControlsSounds::PlayTowerTake();

    GameManager* gm = Manager();
    if (gm && gm->lvlmanager && gm->lvlmanager->isCreepInterface() && gm->creepedUI &&
        !gm->creepedUI->activeSelf())
        gm->creepedUI->SetActive(true);

    qv::GameObject* tower = qv::Object::Instantiate(*prefab, towerContainer.get(), PointerWorld());
    draggedTowerInstance = tower;
    TowerScript* ts = tower->GetComponent<TowerScript>();
    // The tower gets its type as id, which is its index in the template list.
    if (ts) ts->id = TowerTypeOf(prefab);
    SetChildActive(*tower, "Shadow", false);
    ChangeDrawSorting(*tower, "GUI", 101);

    mix = 0;
    qv::Ref<TowerSpawnerPro> self(this);
    qv::Ref<qv::GameObject> towerRef(tower);
    // One loop takes mix from 0 to 1 in 0.1 s and the yoyo loop takes it back, so the flash lasts
    // 0.2 s and ends at 0. Each step writes the value to the body's material.
    pickFlash_ = qv::Tweens::NewSequence();
    pickFlash_.SetTarget(tower);
    pickFlash_.Append(qv::Tweens::To([self] { return self ? self->mix : 0.0f; },
                                     [self, towerRef](float v) {
                                         if (!self) return;
                                         self->mix = v;
                                         if (towerRef)
                                             if (qv::SpriteRenderer* r = BodyRenderer(*towerRef))
                                                 r->material().SetFloat(kFlashMix, v);
                                     },
                                     1, 0.1f))
        .SetLoops(2, qv::LoopType::Yoyo);

    // Kept for the whole drag: Update marks tiles with this pattern and Decide checks the drop
    // with it. A tower without a TowerScript has an empty pattern.
    powerOffsets = ts ? ts->powerOffsets : std::vector<TowerScript::PowerOffset>{};
    if (tileset) tileset->StartBuilding();

    if (gm && gm->restartButton) gm->restartButton->SetInteractable(false);
    // The manager's tower button is locked when there is one; the button that started the drag is
    // only the fallback.
    if (gm && gm->towerButton) gm->towerButton->Lock();
    else owner.Lock();
    TriggerFeedbackLight();

    // The order id is tested for a negative value before it is cast to an unsigned index. An id
    // past the end of the list, or a null entry, means an ordinary drag by pointer.
    if (towerOrderId >= 0 && towerOrderId < static_cast<int>(autoMoveTargets.size()) &&
        autoMoveTargets[static_cast<size_t>(towerOrderId)]) {
        Tile* target = autoMoveTargets[static_cast<size_t>(towerOrderId)].get();
        autoMove = true;
        qv::Log::Info("Found target tile for tower " + std::to_string(towerOrderId) + ", x=" +
                      std::to_string(target->x) + ", y=" + std::to_string(target->y));
        qv::Vec3 to = target->transform().position();
        to.y += 0.1f;
        autoMoveTween_ = qv::Tweens::Move(tower->transform(), to, AUTO_MOVE_TIME)
                             .SetEase(qv::Ease::InOutSine)
                             .OnComplete([self] {
                                 if (!self) return;
                                 // autoMove must still be set here: it makes the drop use the
                                 // tower's own position and skip the interface test. Cleared
                                 // first, it would let the tower be dropped wherever the pointer
                                 // happens to be.
                                 self->PlaceOrReturnTower(false);
                                 self->autoMove = false;
                             });
    }
}

void TowerSpawnerPro::Update() {
    if (!dragging || !GameManager::canDoActions) return;
    qv::GameObject* tower = draggedTowerInstance.get();
    if (!tower) return;
    const bool blocked = shouldBlockMouse && shouldBlockMouse();
    qv::Vec3 p;
    // During an auto-move or while the mouse is blocked, something else moves the tower, so its
    // position is only read here.
    if (!autoMove && !blocked) {
        p = PointerWorld();
        tower->transform().SetPosition(p);
    } else {
        p = tower->transform().position();
    }
    Tile* tile = tileset ? tileset->GetTileAt(p.x, p.y, false) : nullptr;
    // Marks change only when the tile changes. This also covers staying off the board, where both
    // sides are null.
    if (tile == previouslyDraggedTile.get()) return;
    TowerScript* ts = tower->GetComponent<TowerScript>();
    if (Tile* previous = previouslyDraggedTile.get()) previous->CancelBuildTarget(ts, false);
    if (tile && tile->gameObject().activeInHierarchy()) tile->SetAsBuildTarget(&powerOffsets, tile->powerLvl, ts);
    // Stored also when it is null or its object is inactive, so that leaving a tile clears its
    // marks once and not in every frame.
    previouslyDraggedTile = tile;
}

void TowerSpawnerPro::PlaceTower(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, bool forceReturn) {
    (void)owner;
    if (!draggedTowerPrefab) {
        qv::Log::Warning("Nothing to place");
        return;
    }
    if (prefab != draggedTowerPrefab) {
        qv::Log::Warning("Invalid tower to place " + NameOf(prefab) + ", expected " + NameOf(draggedTowerPrefab));
        return;
    }
    // Releasing the button does nothing during an auto-move; the end of the tween makes the drop
    // by calling PlaceOrReturnTower directly.
    if (autoMove) return;
    PlaceOrReturnTower(forceReturn);
}

PlaceRefusal TowerSpawnerPro::DropOn(EventTriggerProxy& owner, const qv::ObjectTemplate* prefab, Tile* tile) {
    (void)owner;
    // Answers without touching the drag or lastDrop, so a wrong or early command leaves the tower
    // where it is.
    if (!draggedTowerPrefab || prefab != draggedTowerPrefab || autoMove) return PlaceRefusal::NotOffered;
    qv::GameObject* tower = BeginDrop();
    if (!tower) return PlaceRefusal::NotOffered;
    // The tower is put on the tile first, so the landing or the flight back starts from there. The
    // interface test is skipped, since no pointer is involved.
    if (tile) tower->transform().SetPosition(tile->transform().position());
    return Decide(*tower, tile, false);
}

qv::GameObject* TowerSpawnerPro::BeginDrop() {
    qv::Log::Info("PlaceOrReturnTower");
    dragging = false;
    if (tileset) tileset->CancelBuilding();
    qv::GameObject* tower = draggedTowerInstance.get();
    if (!tower) {
        qv::Log::Warning("Nothing to place");
        return nullptr;
    }
    // Only the template is cleared here. The instance and its owner stay set, because Build and
    // ReturnDragged still need them.
    draggedTowerPrefab = nullptr;
    TowerScript* t = tower->GetComponent<TowerScript>();
    if (Tile* previous = previouslyDraggedTile.get()) previous->CancelBuildTarget(t, false);
    previouslyDraggedTile.reset();
    return tower;
}

void TowerSpawnerPro::PlaceOrReturnTower(bool forceReturn) {
    qv::GameObject* tower = BeginDrop();
    if (!tower) return;
    qv::Vec3 at;
    // With the mouse blocked or in an auto-move, the pointer says nothing about the drop, so the
    // tower's position counts and the interface test is left out.
    if ((shouldBlockMouse && shouldBlockMouse()) || autoMove) {
        at = tower->transform().position();
    } else {
        if (PointerOverCount() > 0) { // R1: dropped on the interface
            lastDrop = PlaceRefusal::OverInterface;
            ReturnDragged();
            return;
        }
        at = PointerWorld();
    }
    Decide(*tower, tileset ? tileset->GetTileAt(at.x, at.y, true) : nullptr, forceReturn);
}

PlaceRefusal TowerSpawnerPro::Decide(qv::GameObject& tower, Tile* tile, bool forceReturn) {
    using Refusal = PlaceRefusal;
    TowerScript* t = tower.GetComponent<TowerScript>();
    if (tile) tile->CancelBuildTarget(t, false);
    std::vector<qv::GameObject*> crystals;
    // PlaceTower before the :: names the type of that name and not this class's method, since such
    // a lookup ignores functions. The crystals that stand in the way are collected for the effects
    // below.
    const Refusal refusal = PlaceTower::CheckTile(tileset.get(), tile, powerOffsets, forceReturn, &crystals);
    lastDrop = refusal;
    switch (refusal) {
    // Build takes the tile by reference, so this case relies on CheckTile refusing a null tile.
    case Refusal::None: Build(tower, *tile); break;
    case Refusal::TileRefuses:
        tile->CancelBuildTarget(t, true);
        tile->CancelBuilding();
        ReturnDragged();
        break;
    case Refusal::EnemyCrystal:
        qv::Log::Info("Got rocks, cant build! " + std::to_string(crystals.size()));
        // Every crystal in reach shows its effect, so the player sees what blocked the tower;
        // entries without the component are passed over.
        for (qv::GameObject* rock : crystals)
            if (auto* crystal = rock ? rock->GetComponent<EnemyCrystal>() : nullptr) crystal->SpawnFX();
        tile->CancelBuildTarget(t, false);
        ReturnDragged();
        break;
    default: ReturnDragged(); break;
    }
    return refusal;
}

void TowerSpawnerPro::Build(qv::GameObject& tower, Tile& tile) {
    TowerScript* t = tower.GetComponent<TowerScript>();
    ChangeDrawSorting(tower, "Buildings", 97);
    qv::Vec3 landing = tile.transform().position();
    landing.y -= 0.05f;
    // Copied before the drag state is cleared below, because the manager is told the owner when
    // the tower is built.
    qv::Ref<EventTriggerProxy> owner = draggedTowerOwner;
    qv::Ref<qv::GameObject> towerRef(&tower);
    qv::Ref<Tile> tileRef(&tile);
    // From here on the tower is no longer part of the drag, so a cancel during the landing finds
    // no instance and returns false.
    draggedTowerInstance.reset();
    draggedTowerOwner.reset();
    tile.CancelBuildTarget(t, false);
    if (tileset) tileset->CancelBuilding();
    GameManager* gm = Manager();
    // On a warp tile there is no landing: the manager is told at once and the tower object is
    // hidden, so Land, with its sound, dust and squeeze, never runs for it.
    if (tile.HasWarp()) {
        tile.CancelBuildTarget(t, false);
        if (gm) gm->TowerBuild(owner.get(), tower, tile);
        tile.CancelBuilding();
        tower.SetActive(false);
        return;
    }
    // The restart lock gets the same 0.2 s as the landing tween.
    if (gm) gm->setLockRestartFor(LAND_TIME);
    qv::Ref<TowerSpawnerPro> self(this);
    qv::Tweens::Move(tower.transform(), landing, LAND_TIME)
        .SetEase(qv::Ease::InOutFlash)
        .OnComplete([self, towerRef, tileRef, owner] {
            if (self) self->Land(towerRef, tileRef, owner);
        });
}

void TowerSpawnerPro::Land(qv::Ref<qv::GameObject> towerRef, qv::Ref<Tile> tileRef, qv::Ref<EventTriggerProxy> owner) {
    qv::GameObject* tower = towerRef.get();
    Tile* tile = tileRef.get();
    // If the tower or the tile vanished during the landing, nothing is reported as built.
    if (!tower || !tile) return;
    qv::Log::Info("Placed tower");
    TowerScript* t = tower->GetComponent<TowerScript>();
    tile->CancelBuildTarget(t, false);
    // The manager learns of an ordinary build only now, 0.2 s after the drop was accepted.
    if (GameManager* gm = Manager()) gm->TowerBuild(owner.get(), *tower, *tile);
    ControlsSounds::PlayTowerBuild();
    SetChildActive(*tower, "Shadow", true);
    // A collecting tower stands on the board without its body; ReturnTower shows the body again on
    // an undo.
    if (t && t->collectingPower) SetChildActive(*tower, "Body", false);
    if (towerDust) {
        qv::GameObject* dust = qv::Object::Instantiate(*towerDust, tower);
        // The dust is a child of the tower, so this offset is relative to the tower.
        dust->transform().SetLocalPosition({-0.05f, 0.05f, 0});
    }
    qv::Vec3 s = tower->transform().localScale();
    Squeeze::Play(tower->transform(), towerPlacementSqueezeStrength, 1, s.x, s.y);
    dragging = false;
    TriggerFeedbackHeavy();
}

bool TowerSpawnerPro::ReturnTower() {
    // The auto-move test belongs here and not in ReturnDragged: a refused drop at the end of an
    // auto-move goes there while autoMove is still set, and has to succeed.
    if (!draggedTowerInstance || autoMove) return false;
    return ReturnDragged();
}

bool TowerSpawnerPro::ReturnDragged() {
    qv::GameObject* tower = draggedTowerInstance.get();
    if (!tower) return false;
    // Without its button the tower has nowhere to fly to and is destroyed on the spot.
    if (EventTriggerProxy* owner = draggedTowerOwner.get()) ReturnTower(*owner, *tower);
    else qv::Object::Destroy(tower);
    if (tileset) tileset->CancelBuilding();
    previouslyDraggedTile.reset();
    draggedTowerPrefab = nullptr;
    // The tower may still be in flight. Its tween holds its own Ref and destroys it on arrival, so
    // the drag state can already be emptied for the next pick.
    draggedTowerInstance.reset();
    draggedTowerOwner.reset();
    dragging = false;
    GameManager* gm = Manager();
    if (gm && gm->towerButton) gm->towerButton->Unlock();
    if (gm) gm->UpdateControlsTip(false);
    return true;
}

void TowerSpawnerPro::ReturnTower(EventTriggerProxy& button, qv::GameObject& tower) {
    ChangeDrawSorting(tower, "GUI", towerGuiSorting);
    TowerScript* t = tower.GetComponent<TowerScript>();
    // The result tells the two uses apart: a tile means an undo of a built tower, null means a
    // dragged tower that never landed.
    Tile* from = t ? t->DetachFromTile() : nullptr;
    qv::Vec3 target = button.transform().position();
    if (qv::GameObject* body = tower.FindChild("Body")) {
        qv::Vec3 offset = body->transform().localPosition();
        // Aims the picture rather than the tower's origin at the button: a body 0.1 to the right
        // of the origin moves the target 0.1 to the left.
        target.x -= offset.x;
        target.y -= offset.y;
    }
    qv::Ref<TowerSpawnerPro> self(this);
    qv::Ref<qv::GameObject> towerRef(&tower);
    auto arrive = [self, towerRef] {
        // Both ways back end here. The manager is told first, then the tower is destroyed, even if
        // the spawner itself is gone.
        if (self)
            if (GameManager* gm = self->Manager()) gm->ReturnTower();
        if (towerRef) qv::Object::Destroy(towerRef.get());
    };
    if (from) { // an undo: the tower stood on the board
        SetChildActive(tower, "Shadow", false);
        // t cannot be null here, because from is only set through it.
        if (t->collectingPower) SetChildActive(tower, "Body", true);
        // The tile the tower stood on shows its floor again, wherever its line has slid back to.
        if (from->_spriterenderer) from->_spriterenderer->SetEnabled(true);
        if (towerExplosion)
            qv::Object::Instantiate(*towerExplosion, towerContainer.get(), tower.transform().position());
        qv::Vec3 s = tower.transform().localScale();
        Squeeze::Play(tower.transform(), 1.75f, 1, s.x, s.y);
        qv::Tweens::Move(tower.transform(), target, UNDO_RETURN_TIME).SetEase(qv::Ease::InSine).OnComplete(arrive);
        TriggerFeedbackLight();
        return;
    }
    if (t) t->FlashRed();
    // The shake of 0.5 s and the flight of 0.5 s run one after the other, which makes the 1 passed
    // to the restart lock below.
    qv::SequenceHandle seq = qv::Tweens::NewSequence();
    seq.SetTarget(&tower);
    seq.Append(qv::Tweens::PunchRotation(tower.transform(), {0, 0, 30}, 0.5f, 10, 1))
        .Append(qv::Tweens::Move(tower.transform(), target, RETURN_TIME).SetEase(qv::Ease::InOutSine))
        .OnComplete(arrive);
    if (GameManager* gm = Manager()) gm->setLockRestartFor(1);
    TriggerFeedbackFailure();
}

void TowerSpawnerPro::Feedback(Haptic kind) {
    // The platform is tested as well as the callback, so a callback set on another platform is not
    // called.
    if (qv::Application::platform() != qv::RuntimePlatform::IOS || !haptics) return;
    haptics(kind);
}

void TowerSpawnerPro::TriggerFeedbackLight() { Feedback(Haptic::Light); }
void TowerSpawnerPro::TriggerFeedbackHeavy() { Feedback(Haptic::Heavy); }
void TowerSpawnerPro::TriggerFeedbackFailure() { Feedback(Haptic::Failure); }
