/*
 * Answers what stands on a board cell by scanning the tile's child objects, and changes the cell's
 * power, resource, obstacles and drag previews. PowerChangeDelayed waits and then calls
 * PowerChange, which fades the old resource, sets powerLvl, queues SpawnResource and passes the
 * news to the pieces here through OnPowerChange. Build parents a tower to the tile and attaches
 * it. SetAsBuildTarget stores what it showed, and CancelBuildTarget reads that back to clear it.
 * Init has to link the tileset first, since shifts and offset walks do nothing without it.
 */
#include "game/board/Tile.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/board/BoardSounds.h"
#include "game/board/BuildMarker.h"
#include "game/board/CheckShiftResourceChange.h"
#include "game/board/DestroyOnDone.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/StoneySwitchScript.h"
#include "game/board/Stoney.h"
#include "game/board/StrawberryScript.h"
#include "game/board/Tileset.h"
#include "game/board/WarpScript.h"
#include "game/board/WarpSwitch.h"
#include "game/board/Worm.h"
#include "game/content/App.h"
#include "game/content/LVLsettings.h"
#include "game/rules/LevelRules.h"
#include "game/rules/Preview.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"

using Offset = TowerScript::PowerOffset;

// Relative cells on either side, without the tile itself. Both lists are symmetric, so the y flip
// in DoOverOffsetTiles does not change which tiles a column walk reaches.
const std::vector<Offset> Tile::shiftOffsetsX = {{-4, 0}, {-3, 0}, {-2, 0}, {-1, 0},
                                                 {1, 0},  {2, 0},  {3, 0},  {4, 0}};
const std::vector<Offset> Tile::shiftOffsetsY = {{0, -3}, {0, -2}, {0, -1},
                                                 {0, 1},  {0, 2},  {0, 3}};

void Tile::Awake() {
    if (!buildMarker) buildMarker = gameObject().GetComponentInChildren<BuildMarker>(true);
    TakeFloor();
    HideFloorIfTaken();
}

// Repeats the pass made in Awake, so the floor also fits children that were added or switched on
// or off in between.
void Tile::Start() {
    TakeFloor();
    HideFloorIfTaken();
}

void Tile::TakeFloor() {
    _spriterenderer = gameObject().GetComponent<qv::SpriteRenderer>();
    if (_spriterenderer) _spriterenderer->SetEnabled(true);
}

// This only ever hides. TakeFloor must run before it, or the floor of a cell that has become free
// would stay hidden.
void Tile::HideFloorIfTaken() {
    if (_spriterenderer && (HasHouse() || HasRocks() || HasTower())) _spriterenderer->SetEnabled(false);
}

// The game manager's settings win over the tileset's. The result is null when neither has any, so
// callers check it.
LVLsettings* Tile::Settings() const {
    if (GameManager::instance && GameManager::instance->lvlmanager)
        return GameManager::instance->lvlmanager.get();
    return tileset ? tileset->lvlSettings.get() : nullptr;
}

// Returns the first match in child order, or null. With activeOnly the child's own active flag
// decides, so a piece that was hidden rather than destroyed no longer counts. The loop runs over a
// copy of the child list.
qv::GameObject* Tile::FirstChild(const char* tag, bool activeOnly) const {
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (child->CompareTag(tag) && (!activeOnly || child->activeSelf())) return child;
    return nullptr;
}

// Finds an inactive tower too, while HasTower counts only an active one, so this can return a
// tower when HasTower is false.
qv::GameObject* Tile::GetTower() const { return FirstChild("Tower", false); }
bool Tile::HasTower() const { return FirstChild("Tower", true) != nullptr; }

MineScript* Tile::GetMine() const {
    qv::GameObject* tower = GetTower();
    return tower ? tower->GetComponent<MineScript>() : nullptr;
}

qv::GameObject* Tile::GetHouse() const { return FirstChild("House", true); }
bool Tile::HasRocks() const { return FirstChild("Blocker", true) != nullptr; }

bool Tile::HasToggles() const {
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (child->name == "toggleRocks" && child->activeSelf()) return true;
    return false;
}

qv::GameObject* Tile::GetEnemy() const {
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (child->CompareTag("Blocker") && child->activeSelf() &&
            child->GetComponent<EnemyCrystal>())
            return child;
    return nullptr;
}

bool Tile::HasCreep() const { return FirstChild("Creep", true) != nullptr; }
bool Tile::HasWorm() const { return FirstChild("Worm", true) != nullptr; }

// Not a plain query: it stores the field it finds in resource, even an inactive one, and then
// answers whether that field is active. Init relies on this to pick up a resource placed in the
// level.
bool Tile::HasEnergyField() {
    qv::GameObject* field = FirstChild("EnergyField", false);
    if (!field) return false;
    resource = field;
    return field->activeSelf();
}

bool Tile::HasWaterField() {
    qv::GameObject* field = FirstChild("WaterField", false);
    if (!field) return false;
    resource = field;
    return field->activeSelf();
}

// Takes the first field of either kind, active or not, and stores it in resource as well.
qv::GameObject* Tile::GetResource() {
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (child->CompareTag("EnergyField") || child->CompareTag("WaterField")) {
            resource = child;
            return child;
        }
    return nullptr;
}

qv::GameObject* Tile::GetStrawberry() const { return FirstChild("Strawberry", false); }

WarpScript* Tile::GetWarp() const {
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (auto* warp = child->GetComponent<WarpScript>()) return warp;
    return nullptr;
}

bool Tile::IsBlocked() const {
    return HasRocks() || HasHouse() || HasTower() || HasCreep() || HasWorm();
}

// A warp accepts a drop whatever else stands here. Any other tile must be free, powered and show
// an active resource, so an empty tile that has just gained power still refuses until
// SpawnResource has run.
bool Tile::CanBuild() const {
    if (HasWarp()) return true;
    return !IsBlocked() && powerLvl != 0 && resource && resource->activeSelf();
}

std::string Tile::ToString() const {
    return "Tile{[" + std::to_string(x) + "," + std::to_string(y) +
           "], active=" + (gameObject().activeInHierarchy() ? "True" : "False") + "}";
}

void Tile::Init(Tileset& board, int cellX, int cellY, bool takeFields) {
    tileset = &board;
    startX = x = cellX;
    startY = y = cellY;
    startPos = transform().position();
    powerLvl = 0;
    TakeFloor();
    // The field test stands first on purpose: it stores the resource even when takeFields is
    // false. When the level is taken, powerLvl goes from 0 to 1 and the placed object fades out
    // for one made from the prefab. The water line works the same way with -1.
    if (HasEnergyField() && takeFields) PowerChange(nullptr, 1, false);
    if (HasWaterField() && takeFields) PowerChange(nullptr, -1, false);
    HideFloorIfTaken();
}

void Tile::SpawnResource() {
    // Reads powerLvl when the timer fires, not when it was set, so the latest level decides what
    // grows. If another call is still pending, it finds the new resource and stops here. A
    // resource already fading out does not hold the new one back.
    if ((resource && resource.get() != fadingResource.get()) || powerLvl == 0) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const TemplateRef* tpl = nullptr;
    bool energy = powerLvl > 0;
    if (qv::GameObject* house = GetHouse()) {
        HouseScript* hs = house->GetComponent<HouseScript>();
        int size = hs ? hs->size : 0;
        // The house's size picks the spread. A house without a HouseScript counts as size 0 and,
        // like any size not listed, gets no resource; -1 is a size of its own.
        switch (size) {
        case 1: tpl = energy ? &gm->CrystalSpread0Prefab : &gm->WaterSpread0Prefab; break;
        case 2: tpl = energy ? &gm->CrystalSpread1Prefab : &gm->WaterSpread1Prefab; break;
        case 3: tpl = energy ? &gm->CrystalSpread2Prefab : &gm->WaterSpread2Prefab; break;
        case -1: tpl = energy ? &gm->CrystalSpreadPrefab : &gm->WaterSpreadPrefab; break;
        default: return;
        }
    } else {
        tpl = energy ? &gm->CrystalPrefab : &gm->WaterPrefab;
    }
    if (!tpl || !*tpl) return;
    resource = qv::Object::Instantiate(**tpl, &gameObject());
    // A resource that grows again under a standing tower keeps the look that tower gives it.
    if (qv::GameObject* tower = GetTower())
        if (auto* check = resource->GetComponent<CheckShiftResourceChange>())
            check->ts = tower->GetComponent<TowerScript>();
}

void Tile::SpawnCreep() {
    // The flag, not a scan of the children, prevents a second creep. It is set only after one was
    // made, so a call that found no prefab can be repeated.
    if (hasCreep) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->towerCreepPrefab) return;
    qv::Object::Instantiate(*gm->towerCreepPrefab, &gameObject(),
                            transform().position() - qv::Vec3{0, 0.05f, 0});
    hasCreep = true;
}

// Children are switched off, not destroyed. That is enough to free the cell, because HasRocks and
// HasCreep look at active children only.
bool Tile::HideObstacles() {
    bool cleared = false;
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children())) {
        if (child->CompareTag("Blocker") || child->CompareTag("Creep")) {
            child->SetActive(false);
            cleared = true;
        }
    }
    return cleared;
}

// Worms are told about the blast instead of being hidden, and a worm alone brings no explosion.
// The count goes up even when nothing was cleared.
void Tile::DisableObstacles() {
    const bool cleared = HideObstacles();
    for (qv::GameObject* child : std::vector<qv::GameObject*>(gameObject().children()))
        if (child->CompareTag("Worm"))
            if (auto* worm = child->GetComponent<Worm>()) worm->OnBombed();
    if (cleared && GameManager::instance) GameManager::instance->spawnExplosion(transform(), false);
    disableObstacleCount += 1;
}

// Unlike DisableObstacles, this leaves worms alone and lets the caller decide on the explosion.
void Tile::ClearObstacles(bool explode) {
    HideObstacles();
    if (explode && GameManager::instance) GameManager::instance->spawnExplosion(transform(), false);
    disableObstacleCount += 1;
}

void Tile::Shift(int dx, int dy) {
    if ((dx != 0 || dy != 0) && tileset) tileset->ShiftTiles(*this, dx, dy, false);
}

void Tile::UndoShift(int dx, int dy) {
    if ((dx != 0 || dy != 0) && tileset) tileset->ShiftTiles(*this, dx, dy, true);
}

// Level 0 with the quiet flag: creep and worms do not stop it, but rocks without an active toggle
// still do.
void Tile::DisableFields() { PowerChange(nullptr, 0, true); }
void Tile::HideResourceAfterCreep() { PowerChange(nullptr, 0, true); }

float Tile::Build(qv::GameObject& tower) {
    // A warp uses up the whole drop: the tower is neither parented nor attached, and the placement
    // takes no time.
    if (WarpScript* warp = GetWarp()) {
        warp->JumpWarp();
        return 0;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) return 0;
    if (App* app = App::Inst())
        if (LevelList* main = app->mainLevels())
            if (LevelData* record = main->GetNormalLevel(gm->currentLvl))
                if (record->spawnCreepOnTowerBuild) SpawnCreep();
    // The tile's queries look at its children, so the tower has to be parented before AttachToTile
    // for them to find it.
    tower.SetParent(&gameObject());
    tower.transform().SetPosition(transform().position() - qv::Vec3{0, 0.05f, 0});
    // KillMe changes the strawberry's tag, so GetStrawberry no longer finds it and a later build
    // here does not count it twice.
    if (qv::GameObject* strawberry = GetStrawberry()) {
        LevelCompletion::GotStrawberry(*gm);
        if (auto* s = strawberry->GetComponent<StrawberryScript>()) s->KillMe();
    }
    float result = 0;
    if (auto* ts = tower.GetComponent<TowerScript>()) result = ts->AttachToTile(*this);
    if (buildMarker) buildMarker->CancelBuild();
    if (_spriterenderer) _spriterenderer->SetEnabled(false);
    // Links the resource already here to the new tower. SpawnResource makes the same link for one
    // that grows later.
    if (resource)
        if (auto* check = resource->GetComponent<CheckShiftResourceChange>())
            check->ts = tower.GetComponent<TowerScript>();
    return result;
}

void Tile::PowerChangeDelayed(TowerScript* source, int powerChange, float delay, std::optional<bool> took,
                              std::function<void()> then) {
    // Houses learn of the change at once, before the delay, while the tile's own level changes
    // only when the routine resumes.
    for (HouseScript* house : gameObject().GetComponentsInChildren<HouseScript>())
        if (house->isActiveAndEnabled()) house->PendingPowerChange(powerChange);
    StartRoutine(PowerChangeCorutine(source, powerChange, delay, took, std::move(then)));
}

// The arguments are taken by value because they must outlive the caller across the wait. The tower
// is held as a Ref, not a raw pointer, for the same reason.
qv::Routine Tile::PowerChangeCorutine(qv::Ref<TowerScript> source, int powerChange, float delay,
                                      std::optional<bool> took, std::function<void()> then) {
    // A zero or negative delay still waits for the next frame, so the change does not happen
    // inside the call that asked for it.
    if (delay > 0) co_await qv::Wait{delay};
    else co_await qv::NextFrame{};
    PowerChange(source.get(), powerChange, false, took);
    if (then) then();
}

// Rocks refuse power unless an active toggle rock is here, even on a quiet restore. Creep and
// worms refuse it only in play. On a house-building level a standing tower keeps energy out but
// not water: there 1 is refused and -1 is taken.
bool Tile::TakesPower(int powerChange, bool fromHistoryNoFX) const {
    if (HasRocks() && !HasToggles()) return false;
    if (!fromHistoryNoFX && (HasCreep() || HasWorm())) return false;
    LVLsettings* settings = Settings();
    return !(settings && powerChange > 0 && settings->isHouseBuildingLevel && HasTower() && !fromHistoryNoFX);
}

void Tile::PowerChange(TowerScript* source, int powerChange, bool fromHistoryNoFX, std::optional<bool> took) {
    LVLsettings* settings = Settings();
    const bool takes = took ? *took : TakesPower(powerChange, fromHistoryNoFX);

    if (takes) {
        // A change to the level the tile already has keeps its resource, and the SpawnResource
        // queued below then finds it and stops.
        if (resource && powerChange != powerLvl) {
            // The old look fades out and sinks before it goes.
            qv::GameObject* old = resource.get();
            for (qv::SpriteRenderer* r : old->GetComponentsInChildren<qv::SpriteRenderer>(true))
                qv::Tweens::Fade(*r, 0, 0.03f).SetEase(qv::Ease::OutCubic);
            qv::Tweens::MoveLocal(old->transform(), {0, -0.05f, 0}, 0.1f);
            qv::Object::Destroy(old, 0.09f);
            fadingResource = old;
        }
        powerLvl = powerChange;
        // The old object is destroyed after 0.09, so at 0.11 the new one normally follows it
        // without overlap. For level 0 the call returns without making anything.
        Invoke("SpawnResource", 0.11f, [this] { SpawnResource(); });
    }

    // A quiet restore only hands mines the resulting level, with no source and a change of 0. The
    // return skips the other pieces, the sound, the flash and the creep.
    if (fromHistoryNoFX) {
        for (HouseScript* house : gameObject().GetComponentsInChildren<HouseScript>()) {
            if (!house->isActiveAndEnabled()) continue;
            if (auto* mine = house->gameObject().GetComponent<MineScript>()) {
                qv::Log::Warning(std::to_string(powerChange));
                mine->PowerChange(nullptr, 0, powerLvl);
            }
        }
        return;
    }

    // Runs even when the tile refused the power, so pieces can hear a powerChange of 1 while
    // powerLvl is still 0.
    OnPowerChange(source, powerChange, took.has_value());

    // A flash still alive is restarted instead of stacking a second one. Returning here also skips
    // the sound and the creep below.
    if (resourceFlash) {
        if (auto* done = resourceFlash->GetComponent<DestroyOnDone>()) {
            done->time = 1;
            done->Replay("PowerUpTile");
        }
        return;
    }
    if (powerChange == 0) return;
    GameManager* gm = GameManager::instance.get();
    // Nothing flashes, sounds or spawns creep while timeOnLevel is below 1, which keeps changes at
    // the level's opening silent.
    if (!gm || gm->timeOnLevel < 1) return;
    const TemplateRef* flash = nullptr;
    if (powerChange > 0) {
        qv::Log::Info("power change na zasob");
        flash = &gm->powerUpFlashEffect;
        BoardSounds::PlayPowerUp();
    } else {
        flash = &gm->waterUpFlashEffect;
        BoardSounds::PlayWaterUp();
    }
    if (*flash) {
        qv::GameObject* fx = qv::Object::Instantiate(**flash, &gameObject());
        if (fx) fx->transform().SetLocalPosition({0, 0.02f, 0});
        resourceFlash = fx;
    }
    // With a model the turn's events say which tiles the creep marks.
    if (settings && settings->creepInterface && !took) SpawnCreep();
}

void Tile::OnPowerChange(TowerScript* source, int powerChange, bool modelPlays) {
    for (HouseScript* house : gameObject().GetComponentsInChildren<HouseScript>()) {
        if (!house->isActiveAndEnabled()) continue;
        // A house object with a MineScript is driven through the mine alone; other houses update
        // their resources. A change of 0 is not passed to mines, but plain houses do get it.
        if (auto* mine = house->gameObject().GetComponent<MineScript>()) {
            qv::Log::Warning(std::to_string(powerChange) + "onpowerchanr");
            if (powerChange != 0 && !modelPlays) mine->PowerChange(source, powerChange, powerLvl);
        } else if (!modelPlays) {
            house->UpdateResources(powerChange);
        }
    }
    if (!modelPlays)
        if (auto* sw = gameObject().GetComponentInChildren<WarpSwitch>()) sw->PowerChange();
    // Stones and their switches answer only to a change of exactly 1 or -1, so removing power
    // leaves them as they are.
    if (!modelPlays && (powerChange == 1 || powerChange == -1)) {
        if (auto* stoney = gameObject().GetComponentInChildren<Stoney>()) stoney->PowerUp();
        if (auto* sw = gameObject().GetComponentInChildren<StoneySwitchScript>()) sw->PowerUp();
    }
}

void Tile::StartBuilding() {
    if (gameObject().activeInHierarchy() && buildMarker)
        buildMarker->StartBuild(CanBuild(), HasWarp(), false);
}

void Tile::CancelBuilding() {
    if (gameObject().activeInHierarchy() && buildMarker) buildMarker->CancelBuild();
}

void Tile::SetOverBuildTEMPORARY() {
    if (CanBuild() && buildMarker) buildMarker->OverBuild(true);
}

// Starts from the cell under the tile's present position, not from x and y, which already name the
// target cell during a slide. Offset y counts against grid y: from cell (3, 2), offset (0, 1)
// reaches (3, 1).
void Tile::DoOverOffsetTiles(const std::vector<Offset>* offsets,
                             const std::function<void(Tile&)>& doTile) {
    if (!offsets || !tileset) return;
    qv::Vec3 p = transform().position();
    int ox = tileset->GridX(p.x), oy = tileset->GridY(p.y);
    std::vector<Tile*> visited;
    for (const Offset& o : *offsets) {
        Tile* t = tileset->GetTileAt(ox + o.x, oy - o.y, true);
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        // Two offsets can lead to the same tile. Handling it once also keeps repeats out of the
        // preview lists.
        if (std::find(visited.begin(), visited.end(), t) != visited.end()) continue;
        visited.push_back(t);
        doTile(*t);
    }
}

void Tile::SetAsBuildTarget(const std::vector<Offset>* powerOffsets, int power, TowerScript* ts) {
    // Must come first: it clears the previous preview using the stored offsets, which are
    // overwritten below.
    CancelBuildTarget(ts, false);
    bool canBuild = CanBuild();
    if (buildMarker) buildMarker->OverBuild(canBuild);
    hasTowerPowerOffsets = powerOffsets != nullptr;
    // Copied because the cancel comes in a later call, when the caller's list may be gone.
    towerPowerOffsets = powerOffsets ? *powerOffsets : std::vector<Offset>{};
    if (powerOffsets && !HasWarp() && !(ts && ts->collectingPower)) {
        DoOverOffsetTiles(powerOffsets, [&](Tile& t) {
            if (!t.buildMarker) return;
            // A tile with an enemy crystal shows the refusing marker instead of the coming power.
            if (t.GetEnemy()) t.buildMarker->OverBuild(false);
            else t.buildMarker->StartWillPowerUp(!canBuild, power);
        });
    }
    if (ts) ShowMovePreviews(*ts, canBuild);
}

void Tile::ShowMovePreviews(TowerScript& ts, bool canBuild) {
    // When the model answers, the tower's own patterns are skipped, even if the model had nothing
    // to show.
    if (ShowModelPreviews(ts, canBuild)) return;
    if (ts.shiftX != 0 || ts.shiftY != 0) {
        // A tower on water shifts the other way.
        int dir = HasWaterField() ? -1 : 1;
        // Only one line is previewed, and the row wins if both shifts are set. With shiftX 2 on
        // water, the markers show -2.
        const auto* line = ts.shiftX != 0 ? &shiftOffsetsX : &shiftOffsetsY;
        DoOverOffsetTiles(line, [&](Tile& t) {
            if (!t.buildMarker) return;
            t.buildMarker->StartWillShift(dir * ts.shiftX, dir * ts.shiftY, canBuild);
            shiftPreviewTiles.emplace_back(&t);
        });
    }
    if (!ts.bombOffsets.empty()) {
        DoOverOffsetTiles(&ts.bombOffsets, [&](Tile& t) {
            if (!t.buildMarker) return;
            t.buildMarker->StartWillBomb(canBuild);
            bombPreviewTiles.emplace_back(&t);
        });
    }
}

// The board model says what the turn would slide and blast from this tile's cell, for the
// tower type being dragged; each of those cells' tiles shows it.
bool Tile::ShowModelPreviews(TowerScript& ts, bool canBuild) {
    // False sends the caller to the tower's own patterns: there is no model, no level, or the
    // tower's id lies outside the level's kinds.
    if (!tileset || !tileset->model) return false;
    const rules::Board& board = tileset->model->now();
    if (!board.level || ts.id < 0 || ts.id >= board.level->towerKindCount) return false;
    const int own = rules::Board::Index(x, y);
    const rules::Preview preview = rules::Preview::Of(board, own, ts.id);
    for (int cell = 0; cell < rules::Board::kCells; ++cell) {
        // The tile's own cell is left out of the shift preview but not out of the bomb preview.
        // One cell can show both, and is then stored in both lists.
        const bool shifted = preview.Shifts() && cell != own && rules::Preview::Has(preview.shifted, cell);
        const bool bombed = rules::Preview::Has(preview.bombed, cell);
        if (!shifted && !bombed) continue;
        Tile* t = tileset->GetTileAt(rules::Board::X(cell), rules::Board::Y(cell), false);
        if (!t || !t->buildMarker || !t->gameObject().activeInHierarchy()) continue;
        if (shifted) {
            t->buildMarker->StartWillShift(preview.shiftDx, preview.shiftDy, canBuild);
            shiftPreviewTiles.emplace_back(t);
        }
        if (bombed) {
            t->buildMarker->StartWillBomb(canBuild);
            bombPreviewTiles.emplace_back(t);
        }
    }
    return true;
}

// Tiles are held as Refs and checked, since one may have gone since the preview was shown.
// Clearing the lists makes a repeated cancel do nothing.
void Tile::CancelMovePreviews() {
    for (qv::Ref<Tile>& t : shiftPreviewTiles)
        if (t && t->buildMarker) t->buildMarker->CancelWillShift();
    for (qv::Ref<Tile>& t : bombPreviewTiles)
        if (t && t->buildMarker) t->buildMarker->CancelWillBomb();
    shiftPreviewTiles.clear();
    bombPreviewTiles.clear();
}

// Safe to describe as repeatable: once the offsets are cleared, another call only resets this
// tile's own marker.
void Tile::CancelBuildTarget(TowerScript*, bool forceReturn) {
    if (buildMarker) buildMarker->CancelOverBuild(CanBuild(), forceReturn);
    if (hasTowerPowerOffsets) {
        DoOverOffsetTiles(&towerPowerOffsets, [](Tile& t) {
            if (!t.buildMarker) return;
            t.buildMarker->CancelWillPowerUp();
            t.buildMarker->CancelOverBuild(t.CanBuild(), false);
        });
        towerPowerOffsets.clear();
        hasTowerPowerOffsets = false;
    }
    // The shift and bomb previews cleared are the ones this tile showed, whoever asks.
    CancelMovePreviews();
}
