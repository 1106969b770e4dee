/*
 * Keeps the scene's tiles in a cell-indexed map and turns tower placements into power changes on
 * those tiles. Building registers the tiles, then either replays the model's opening events or
 * starts the pre-placed towers directly. When a player's tower spreads and the model's last turn
 * matches it, the turn's events drive the show: the tower's own tiles are scheduled by delay, and
 * each one, once reached, plays the mine, house and switch events that follow it in the list.
 * Otherwise the tower's offset pattern is walked on the scene itself. The sync methods go the
 * other way, overwriting mines and houses with the state of the model's board.
 */
#include "game/board/Tileset.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/HouseScript.h"
#include "game/board/BoardTemplates.h"
#include "game/board/MineScript.h"
#include "game/board/StoneySwitchScript.h"
#include "game/board/Stoney.h"
#include "game/board/Tile.h"
#include "game/board/TileShifter.h"
#include "game/board/ToggleRocks.h"
#include "game/board/WarpSwitch.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

void Tileset::Start() { Build(); }

// A later call only registers the tiles again; everything after the initialized check happens
// once. Tiles are placed by their world position, so their objects must already stand where the
// layout wants them.
void Tileset::Build() {
    allTiles.clear();
    for (TileRow& tileRow : tiles) {
        for (qv::Ref<qv::GameObject>& object : tileRow.row) {
            if (!object) continue;
            Tile* t = object->GetComponent<Tile>();
            if (!t) continue;
            qv::Vec3 p = object->transform().position();
            int gx = GridX(p.x), gy = GridY(p.y);
            // A tile outside the grid would write past the map; the level loader refuses such
            // layouts, and a hand-made one is reported and left out.
            if (gx < 0 || gx >= MAP_WIDTH || gy < 0 || gy >= MAP_HEIGHT) {
                qv::Log::Error("Tile '" + object->name + "' lies outside the board");
                continue;
            }
            // With a model the opening board's events turn the designer's fields into levels.
            t->Init(*this, gx, gy, !model);
            map[t->x][t->y] = t;
            startTilePos[t->x][t->y] = object->transform().position();
            allTiles.emplace_back(t);
        }
    }
    if (initialized) return;
    // Set before the opening is played, because GetTileAt calls Build while this is false and the
    // lookups below would otherwise recurse without end.
    initialized = true;

    if (model) {
        PlayOpening();
    } else {
        for (int x = 0; x < MAP_WIDTH; ++x) {
            for (int y = 0; y < MAP_HEIGHT; ++y) {
                Tile* tile = GetTileAt(x, y, true);
                if (!tile) continue;
                if (qv::GameObject* tower = tile->GetTower())
                    if (auto* ts = tower->GetComponent<TowerScript>()) ts->InitAsNotPlayers();
            }
        }
    }

    allRocks.clear();
    for (::ToggleRocks* rocks : gameObject().GetComponentsInChildren<::ToggleRocks>())
        allRocks.emplace_back(rocks);

    lvlSettings = qv::GameObject::FindObjectOfType<LVLsettings>();
    if (lvlSettings) {
        edgeLoop = lvlSettings->edgeLoop;
    } else {
        qv::Log::Info("Mising LVLsettings");
        edgeLoop = false;
    }
    SyncMinesWithModel();
}

// The left edge of column 0 is at x = -2.9, so with tiles 1.2 wide the five columns cover -2.9 up
// to 3.1: x = 0 gives 2.9 / 1.2 = 2.41, column 2. floor matters left of the board: x = -3.0 gives
// -0.08 and so column -1, where a plain cast would give column 0.
int Tileset::GridX(float x) const { return static_cast<int>(std::floor((x + 2.9f) / tileSize)); }
// The bottom edge of row 0 is at y = -2.5, so four rows of 1.2 reach up to 2.3.
int Tileset::GridY(float y) const { return static_cast<int>(std::floor((y + 2.5f) / tileSize)); }

// Returns null for a cell off the board unless wrapping applies, which takes both an edge-loop
// level and the caller's consent. It may be called before Start, since it builds the board on
// first use.
Tile* Tileset::GetTileAt(int x, int y, bool allowWrap) {
    if (!initialized) Build();
    if (edgeLoop && allowWrap) {
        if (y < 0) y += MAP_HEIGHT;
        y %= MAP_HEIGHT;
        // One width is added before the remainder because % keeps the sign in C++: -1 becomes 4,
        // and 6 becomes 1. That covers steps down to -MAP_WIDTH; anything further left stays
        // negative and ends as null below.
        if (x < 0) x += MAP_WIDTH;
        x %= MAP_WIDTH;
    }
    if (x < 0 || x >= MAP_WIDTH || y < 0 || y >= MAP_HEIGHT) return nullptr;
    return map[x][y].get();
}

Tile* Tileset::GetTileAt(float x, float y, bool allowWrap) {
    return GetTileAt(GridX(x), GridY(y), allowWrap);
}

Tile* Tileset::GetTileAt(qv::Vec3 at, bool allowWrap) { return GetTileAt(at.x, at.y, allowWrap); }

// Writes each tile into the cell its own x and y name, without emptying the map first. A cell that
// no tile claims keeps its former entry, so tiles should have exchanged cells completely before
// this is called.
void Tileset::RebuildTileMap() {
    for (qv::Ref<Tile>& t : allTiles)
        if (t && t->x >= 0 && t->x < MAP_WIDTH && t->y >= 0 && t->y < MAP_HEIGHT)
            map[t->x][t->y] = t;
}

void Tileset::StartBuilding() {
    for (int x = 0; x < MAP_WIDTH; ++x)
        for (int y = 0; y < MAP_HEIGHT; ++y)
            if (Tile* t = GetTileAt(x, y, false)) t->StartBuilding();
}

void Tileset::CancelBuilding() {
    for (int x = 0; x < MAP_WIDTH; ++x)
        for (int y = 0; y < MAP_HEIGHT; ++y)
            if (Tile* t = GetTileAt(x, y, false)) t->CancelBuilding();
}

namespace {

// A mine that is still off stands on the tile: the player's spread stops there.
bool HoldsMineThatIsOff(Tile& tile) {
    // A mine is recognised as a HouseScript and a MineScript on the same object; the house's
    // powered flag tells whether it is on.
    for (HouseScript* house : tile.gameObject().GetComponentsInChildren<HouseScript>())
        if (house->isActiveAndEnabled() && house->gameObject().GetComponent<MineScript>() &&
            !house->powered)
            return true;
    return false;
}

} // namespace

// The last turn is taken as this tower's only if it was really played rather than checked, and its
// first event builds a tower on the start cell. Anything else gives null, and the caller falls
// back to the offset pattern.
const rules::Turn* Tileset::TurnOf(const TowerScript* tower, const Tile& startTile) const {
    if (!model || !tower || !tower->playerTower) return nullptr;
    const rules::Turn& turn = model->lastTurn();
    if (turn.check || turn.events.empty()) return nullptr;
    const rules::TurnEvent& built = turn.events[0];
    if (built.kind != rules::TurnEvent::Kind::TowerBuilt ||
        built.cell != rules::Board::Index(startTile.x, startTile.y))
        return nullptr;
    return &turn;
}

MineScript* Tileset::Playback::Mine(int index) const {
    // Any index outside the list gives null, including the -1 that comes from a sender number of
    // 0.
    return index >= 0 && static_cast<size_t>(index) < mines.size() ? mines[static_cast<size_t>(index)].get() : nullptr;
}

MineScript* Tileset::MineAt(int cell) {
    Tile* t = GetTileAt(rules::Board::X(cell), rules::Board::Y(cell), false);
    return t ? t->GetMine() : nullptr;
}

float Tileset::PlaySpread(TowerScript& tower, const rules::Turn& turn, GameManager& gm) {
    using Kind = rules::TurnEvent::Kind;
    // Shared ownership, because the callbacks scheduled below run after this method has returned
    // and still read the events and mines.
    auto playback = std::make_shared<Playback>();
    playback->events = turn.events;
    // The mines stand on the cells of the board before the placement: the turn has not moved
    // any tile yet.
    if (model->depth() > 0) {
        const rules::Board& before = model->before().back();
        for (int m = 0; m < before.mineCount; ++m)
            playback->mines.emplace_back(MineAt(before.mines[static_cast<size_t>(m)].cell));
    }
    float total = 0;
    qv::Ref<Tileset> self = this;
    for (int i = 0; i < playback->events.size(); ++i) {
        const rules::TurnEvent& e = playback->events[i];
        // The total comes from the model's closing event, not from the last tile's delay; it stays
        // 0 if the list holds no such event.
        if (e.kind == Kind::SpreadDone) total = e.delay;
        // The tower's own spread; what the mines it sets off do follows each tile it reaches.
        if (e.kind != Kind::TileReached || e.other != 0) continue;
        if (Tile* t = GetTileAt(rules::Board::X(e.cell), rules::Board::Y(e.cell), false))
            t->PowerChangeDelayed(&tower, e.value, e.delay, e.took, [self, playback, i] {
                // Playing resumes at the event right after this tile's own. The guarded reference
                // makes the callback do nothing if the board is gone by then.
                if (self) self->PlayChain(*playback, i + 1);
            });
    }
    gm.setLockRestartFor(total);
    return total;
}

void Tileset::PlayChain(const Playback& playback, int from) {
    using Kind = rules::TurnEvent::Kind;
    const rules::TurnEvents& events = playback.events;
    // The caller passes the index after a reached tile, so from is at least 1. Say the tower
    // reaches a tile at 0.1, a mine fires at 0.1, that mine reaches a tile at 0.1, and the tower
    // reaches its next tile at 0.2: with from = 1, events 1 and 2 are played and event 3 ends the
    // loop.
    const float at = events[from - 1].delay;
    for (int i = from; i < events.size(); ++i) {
        const rules::TurnEvent& e = events[i];
        // The moment is over at the tower's next tile or at anything later.
        if (e.delay != at || (e.kind == Kind::TileReached && e.other == 0) || e.kind == Kind::SpreadDone) break;
        // One call may take several events, so the loop continues from the last one taken;
        // otherwise a delivery's outcome would be visited again.
        i = PlayEvent(playback, i);
    }
}

int Tileset::PlayEvent(const Playback& playback, int at) {
    using Kind = rules::TurnEvent::Kind;
    const rules::TurnEvent& e = playback.events[at];
    Tile* t = GetTileAt(rules::Board::X(e.cell), rules::Board::Y(e.cell), false);
    switch (e.kind) {
    case Kind::MineLinked:
    case Kind::MineUnlinked: {
        MineScript* mine = playback.Mine(e.index);
        MineScript* sender = playback.Mine(e.other);
        // Mines are looked up by the model's index, and either may have no counterpart in the
        // scene; a link needs both ends.
        if (!mine || !sender) break;
        if (e.kind == Kind::MineLinked) mine->LinkFrom(*sender);
        else mine->UnlinkFrom(*sender);
        break;
    }
    case Kind::MineFired:
        if (MineScript* mine = playback.Mine(e.index)) mine->SetOn(true);
        break;
    case Kind::HouseDelivery: return PlayDelivery(playback.events, at);
    case Kind::WarpOpened:
        if (t)
            if (auto* sw = t->gameObject().GetComponentInChildren<WarpSwitch>()) sw->PowerChange();
        break;
    case Kind::StoneLit:
        if (t) {
            if (auto* stone = t->gameObject().GetComponentInChildren<Stoney>()) stone->PowerUp();
            if (auto* sw = t->gameObject().GetComponentInChildren<StoneySwitchScript>()) sw->PowerUp();
        }
        break;
    case Kind::CreepMarked:
        if (t) t->SpawnCreep();
        break;
    case Kind::TileReached: {
        // Sender numbers are shifted by one to leave 0 for the tower itself: other = 3 means mine
        // 2. If that mine is not found, the power is still applied, with no source.
        MineScript* sender = playback.Mine(e.other - 1);
        TowerScript* source = sender ? sender->gameObject().GetComponent<TowerScript>() : nullptr;
        if (t) t->PowerChange(source, e.value, false, e.took);
        break;
    }
    default: break;
    }
    return at;
}

void Tileset::PlayOpening() {
    using Kind = rules::TurnEvent::Kind;
    // A local is enough here, unlike in PlaySpread, because the whole opening is played before
    // this method returns.
    Playback playback;
    playback.events = model->openingEvents();
    // Nothing has moved yet: the mines stand where the level puts them.
    const rules::Board& opening = model->opening();
    for (int m = 0; m < opening.mineCount; ++m)
        playback.mines.emplace_back(MineAt(opening.mines[static_cast<size_t>(m)].cell));
    // The level's towers that stand idle (and the mines) only learn that they are not the
    // player's; the working ones are built where the opening builds them.
    for (int x = 0; x < MAP_WIDTH; ++x)
        for (int y = 0; y < MAP_HEIGHT; ++y)
            if (Tile* tile = GetTileAt(x, y, false))
                if (qv::GameObject* tower = tile->GetTower())
                    if (auto* ts = tower->GetComponent<TowerScript>(); ts && !BoardTemplates::WorksWhenPreplaced(ts->id))
                        ts->InitAsNotPlayers();
    // The designer's fields become their tiles' levels, then each of the level's own towers is
    // built and its power, and whatever it sets off, reaches its cells at once.
    TowerScript* source = nullptr;
    // While this is set, ChangeTilesPower returns at once for the level's own towers. Without it,
    // InitAsNotPlayers could spread a tower's power in addition to the TileReached events that
    // already carry it.
    playingOpening_ = true;
    for (int i = 0; i < playback.events.size(); ++i) {
        const rules::TurnEvent& e = playback.events[i];
        Tile* t = GetTileAt(rules::Board::X(e.cell), rules::Board::Y(e.cell), false);
        if (e.kind == Kind::TowerBuilt) {
            qv::GameObject* tower = t ? t->GetTower() : nullptr;
            // Stays the source of the tower-spread events that follow, until the next tower is
            // built. Before the first one it is null, so the designer's fields are applied without
            // a source.
            source = tower ? tower->GetComponent<TowerScript>() : nullptr;
            if (source) source->InitAsNotPlayers();
        } else if (e.kind == Kind::TileReached && e.other == 0) {
            if (t) t->PowerChange(source, e.value, false, e.took);
        } else {
            i = PlayEvent(playback, i);
        }
    }
    playingOpening_ = false;
    // An opening of more events than a turn holds shows the rest as the board it ends on.
    if (playback.events.overflowed()) {
        for (int cell = 0; cell < rules::Board::kCells; ++cell)
            if (Tile* t = GetTileAt(rules::Board::X(cell), rules::Board::Y(cell), false))
                t->PowerChange(nullptr, opening.cells[static_cast<size_t>(cell)].power, true);
        // The units the list left out come after the ones shown.
        for (int h = 0; h < opening.houseCount; ++h) {
            const rules::Board::House& held = opening.houses[static_cast<size_t>(h)];
            HouseScript* house = HouseAt(held.cell);
            if (!house) continue;
            // Energy units are stored as 1 and water units as -1. Only the shortfall is appended:
            // if the model holds 3 energy and 1 is shown, two more are pushed, which keeps the
            // order of the units already there.
            const auto shown = [&](int unit) { return std::count(house->currentResources.begin(), house->currentResources.end(), unit); };
            for (auto n = shown(1); n < held.energy; ++n) house->currentResources.push_back(1);
            for (auto n = shown(-1); n < held.water; ++n) house->currentResources.push_back(-1);
        }
        // Runs after the missing units are added, so that the sync has them to show along with the
        // markers and power.
        SyncHousesWithModel();
    }
}

HouseScript* Tileset::HouseAt(int cell) {
    Tile* t = GetTileAt(rules::Board::X(cell), rules::Board::Y(cell), false);
    if (!t) return nullptr;
    // Mines carry a HouseScript too, so they are skipped here; they are found through MineAt
    // instead.
    for (HouseScript* house : t->gameObject().GetComponentsInChildren<HouseScript>())
        if (house->isActiveAndEnabled() && !house->gameObject().GetComponent<MineScript>()) return house;
    return nullptr;
}

// Gathers the events right behind the delivery into one call on the house, and returns the last
// index taken, or at itself when no outcome follows. The index is returned even if the scene has
// no such house, so playback moves on either way.
int Tileset::PlayDelivery(const rules::TurnEvents& events, int at) {
    using Kind = rules::TurnEvent::Kind;
    const rules::TurnEvent& delivery = events[at];
    bool unwanted = false, nowPowered = false;
    // Bit masks with one bit per marker number: markers 0 and 2 lit give binary 101, that is 5.
    uint8_t lit = 0, out = 0;
    // The delivery's outcome follows it: whether it was wanted, the markers, the house powered.
    int last = at;
    for (int i = at + 1; i < events.size(); ++i) {
        const rules::TurnEvent& e = events[i];
        // An event for another index or another moment belongs to something else, even if its kind
        // would fit.
        if (e.index != delivery.index || e.delay != delivery.delay) break;
        if (e.kind == Kind::UnwantedDelivery) unwanted = true;
        else if (e.kind == Kind::MarkerLit) lit |= static_cast<uint8_t>(1u << e.other);
        else if (e.kind == Kind::MarkerOut) out |= static_cast<uint8_t>(1u << e.other);
        else if (e.kind == Kind::HousePowered) nowPowered = true;
        else break;
        last = i;
    }
    if (HouseScript* house = HouseAt(delivery.cell))
        house->ShowDelivery(delivery.value, unwanted, lit, out, house->powered || nowPowered);
    return last;
}

// Houses are matched by the cell the model gives them, so the tiles must already stand in their
// cells of the model's board when this is called.
void Tileset::SyncHousesWithModel() {
    if (!model) return;
    const rules::Board& board = model->now();
    for (int h = 0; h < board.houseCount; ++h) {
        const rules::Board::House& held = board.houses[static_cast<size_t>(h)];
        if (HouseScript* house = HouseAt(held.cell))
            house->ShowUnits(static_cast<size_t>(held.Received()), board.LitMarkers(h), board.HousePowered(h));
    }
}

// Works in two passes: every mine is switched and stripped of its links first, and only then are
// links made. In a single pass, clearing a later mine would wipe links just made to it.
void Tileset::SyncMinesWithModel() {
    if (!model) return;
    const rules::Board& board = model->now();
    std::vector<MineScript*> mines;
    for (int m = 0; m < board.mineCount; ++m) {
        MineScript* mine = MineAt(board.mines[static_cast<size_t>(m)].cell);
        // Missing mines are stored as null, so that positions in this list stay equal to the
        // model's mine indexes used by the link bits.
        mines.push_back(mine);
        if (!mine) continue;
        mine->SetOn(board.mines[static_cast<size_t>(m)].on);
        mine->powers.clear();
        mine->poweredBy.clear();
    }
    for (size_t m = 0; m < mines.size(); ++m) {
        if (!mines[m]) continue;
        // Bit number other in a mine's powers means it feeds that mine. With powers = 6, binary
        // 110, mines 1 and 2 each get a link from mine m. The shift binds tighter than the &, so
        // the bit is moved down before it is tested.
        for (size_t other = 0; other < mines.size(); ++other)
            if ((board.mines[m].powers >> other & 1u) && mines[other]) mines[other]->LinkFrom(*mines[m]);
    }
}

// Has three outcomes: the model's turn is played when it matches, power is applied at once for
// towers that are not the player's, and otherwise the player's spread is timed here. The return
// value is 0 whenever nothing is delayed.
float Tileset::ChangeTilesPower(TowerScript* tower, Tile& startTile, int powerChange,
                                const std::vector<TowerScript::PowerOffset>& offsets) {
    // The level's own towers spread by the opening's events.
    if (playingOpening_ && tower && !tower->playerTower) return 0;
    GameManager* gm = GameManager::instance.get();
    // The board model decided which cells the player's tower reaches and when.
    if (gm)
        if (const rules::Turn* turn = TurnOf(tower, startTile)) return PlaySpread(*tower, *turn, *gm);
    std::vector<Tile*> targets;
    for (const TowerScript::PowerOffset& o : offsets) {
        // The pattern's y runs opposite to the board's rows, hence the minus.
        Tile* t = GetTileAt(startTile.x + o.x, startTile.y - o.y, true);
        // On a wrapping board two offsets can meet on one tile: from column 2, offsets -2 and +3
        // both land in column 0. The search keeps such a tile from being powered twice, and the
        // pattern's order is preserved because it sets the order of arrival.
        if (t && t->gameObject().activeInHierarchy() &&
            std::find(targets.begin(), targets.end(), t) == targets.end())
            targets.push_back(t);
    }
    if (!gm || !tower || !tower->playerTower) {
        for (Tile* t : targets) t->PowerChange(tower, powerChange, false);
        return 0;
    }
    float total = targets.size() < 5 ? gm->delayPowerFx : gm->delayPowerLargeFx;
    // An empty list gives 0 here, but the division below is inside the loop and then never runs.
    float n = static_cast<float>(targets.size());
    for (size_t i = 0; i < targets.size(); ++i) {
        Tile* t = targets[i];
        // Asked before the power is scheduled, so it sees the mine as it stands now. The mine's
        // tile still receives the power; only the tiles after it are dropped.
        bool stop = HoldsMineThatIsOff(*t);
        // Arrivals are spread evenly from 0: with a total of 0.4 s and 4 tiles they come at 0,
        // 0.1, 0.2 and 0.3. An early stop does not change this spacing, nor the total returned.
        t->PowerChangeDelayed(tower, powerChange, total / n * static_cast<float>(i));
        if (stop) break;
    }
    gm->setLockRestartFor(total);
    return total;
}

std::vector<qv::GameObject*>& Tileset::WillPowerRocks(std::vector<qv::GameObject*>& rocks,
                                                      Tile& startTile, TowerScript& tower) {
    return WillPowerRocks(rocks, startTile, tower.powerOffsets);
}

std::vector<qv::GameObject*>& Tileset::WillPowerRocks(std::vector<qv::GameObject*>& rocks, Tile& startTile,
                                                      const std::vector<TowerScript::PowerOffset>& pattern) {
    // The visited list is cleared here and not in the walk, which calls itself and needs one list
    // across all its levels. Enemies are appended to rocks, so what the caller already had in it
    // stays.
    willPowerTiles.clear();
    WillPowerWalk(rocks, startTile, pattern);
    return rocks;
}

void Tileset::WillPowerWalk(std::vector<qv::GameObject*>& rocks, Tile& start,
                            const std::vector<TowerScript::PowerOffset>& pattern) {
    for (const TowerScript::PowerOffset& o : pattern) {
        Tile* t = GetTileAt(start.x + o.x, start.y - o.y, true);
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        if (std::any_of(willPowerTiles.begin(), willPowerTiles.end(),
                        [t](const qv::Ref<Tile>& w) { return w == t; }))
            continue;
        // Marked before any mine is followed: two mines within each other's reach would otherwise
        // send the walk round forever. It also means each tile's enemy is added once.
        willPowerTiles.emplace_back(t);
        if (qv::GameObject* enemy = t->GetEnemy()) rocks.push_back(enemy);
        if (MineScript* mine = t->GetMine())
            if (TowerScript* mineTower = mine->gameObject().GetComponent<TowerScript>())
                WillPowerWalk(rocks, *t, mineTower->powerOffsets);
    }
}

// The shifting itself lives in TileShifter, which takes the board as an argument; this and the
// next two methods only pass the call on.
void Tileset::ShiftTiles(Tile& from, int x, int y, bool undo) {
    TileShifter::ShiftTiles(*this, from, x, y, undo);
}

void Tileset::ShiftResources(int x, int y, bool undo) {
    TileShifter::ShiftResources(*this, x, y, undo);
}

bool Tileset::ShiftResourceIfPossible(int ox, int oy, int shiftX, int shiftY, float moveDuration) {
    return TileShifter::ShiftResourceIfPossible(*this, ox, oy, shiftX, shiftY, moveDuration);
}
