#include "game/rules/TurnPlay.h"

#include <algorithm>
#include <bit>
#include <array>

#include "game/rules/PieceTable.h"
#include "game/rules/Shifting.h"
#include "game/rules/Worms.h"

namespace rules {

namespace {

uint16_t MaskOf(bool PieceInfo::*flag) {
    uint16_t mask = 0;
    for (const PieceInfo& info : PieceTable::All())
        if (info.*flag) mask |= Bit(info.kind);
    return mask;
}

const uint16_t kStopsPower = MaskOf(&PieceInfo::stopsPower);
const uint16_t kHoldsLevel = MaskOf(&PieceInfo::holdsLevel);
const uint16_t kClearedByBomb = MaskOf(&PieceInfo::clearedByBomb);
const uint16_t kCountsDeliveries = MaskOf(&PieceInfo::countsDeliveries);

// When a bomb clears its cells and when the spent bomb tower leaves the board.
constexpr float kBombBlast = 0.5f;
constexpr float kBombGone = 1.5f;
// When a shifting tower slides its line; when the wind starts after a shifting tower (else at
// once) and how long after it starts the resources move.
constexpr float kShiftAfter = 0.9f;
constexpr float kWindAfterShift = 1.125f;
constexpr float kWindPush = 0.9f;
// Delayed calls due in the same frame run before the staggered power changes.
constexpr float kSameFrame = 1e-5f;

} // namespace

void TurnPlay::Emit(TurnEvent::Kind kind, int cell, float delay, int value, int index, int other, bool took) {
    if (!events_) return;
    TurnEvent e;
    e.kind = kind;
    e.cell = static_cast<int8_t>(cell);
    e.value = static_cast<int8_t>(value);
    e.index = static_cast<uint8_t>(index);
    e.other = static_cast<uint8_t>(other);
    e.took = took;
    e.delay = delay;
    events_->Add(e);
}

int TurnPlay::Targets(int origin, const Pattern& pattern, int8_t* out) const {
    int n = 0;
    const int ox = Board::X(origin), oy = Board::Y(origin);
    for (const Offset& o : pattern) {
        int cell = board_.At(ox + o.dx, oy - o.dy, true);
        if (cell == Board::kNone || !board_.Active(cell)) continue;
        if (std::find(out, out + n, static_cast<int8_t>(cell)) != out + n) continue;
        out[n++] = static_cast<int8_t>(cell);
    }
    return n;
}

void TurnPlay::Init(int cell, int power) { PowerChange(cell, kFromContent, power, 0); }

float TurnPlay::Build(int cell, int type, bool playerTower) {
    Board::Cell& c = board_.cells[static_cast<size_t>(cell)];
    if (c.Has(PieceKind::Warp)) {
        // The warp takes the tower in: nothing is built and no turn follows.
        board_.enteredWarp = static_cast<int8_t>(cell);
        Emit(TurnEvent::Kind::WarpEntered, cell, 0);
        return 0;
    }
    c.tower = static_cast<uint8_t>(type + 1);
    playerBuild_ = playerTower;
    Emit(TurnEvent::Kind::TowerBuilt, cell, 0, type);
    if (c.Has(PieceKind::Strawberry)) {
        c.pieces &= static_cast<uint16_t>(~Bit(PieceKind::Strawberry));
        board_.strawberries = static_cast<uint8_t>(std::min(255, board_.strawberries + 1));
        Emit(TurnEvent::Kind::StrawberryCollected, cell, 0);
    }
    // Tiles may change cells while the build plays out (its own shift, the wind), and each
    // effect follows its tile: the tower's own and every target are kept by tile.
    const uint8_t towerTile = c.tile;
    auto towerCell = [&] { return board_.CellOfTile(towerTile); };

    const TowerKind& kind = board_.level->towers[static_cast<size_t>(type)];
    Pattern pattern = kind.power;
    int valid = 0;
    if (kind.collecting) {
        // A house tower leaves out the cells that hold towers or houses and takes in the
        // resources of the powered ones.
        Pattern kept;
        for (const Offset& o : kind.power) {
            int t = board_.At(Board::X(cell) + o.dx, Board::Y(cell) - o.dy, true);
            if (t != Board::kNone && board_.Active(t)) {
                const Board::Cell& target = board_.cells[static_cast<size_t>(t)];
                if (board_.HasTower(t) || (target.pieces & kCountsDeliveries)) continue;
                if (target.power != 0) ++valid;
            }
            kept.Add(o.dx, o.dy);
        }
        pattern = kept;
    }
    const int power = kind.collecting ? 0 : (c.power < 0 ? -1 : 1);

    int8_t targets[Board::kCells];
    const int n = Targets(cell, pattern, targets);
    for (int i = 0; i < n; ++i) targets[i] = static_cast<int8_t>(board_.cells[static_cast<size_t>(targets[i])].tile);
    float result = 0;
    int reached = n;
    float spreadTime = 0;
    if (playerTower) {
        const LevelRules& level = *board_.level;
        spreadTime = n < 5 ? level.delayPowerFx : level.delayPowerLargeFx;
        result = spreadTime;
        // The stagger stops at the first mine that is still off when the spread is scheduled.
        for (int i = 0; i < n; ++i) {
            int m = board_.MineAt(board_.CellOfTile(targets[i]));
            if (m != Board::kNone && !board_.mines[static_cast<size_t>(m)].on) {
                reached = i + 1;
                break;
            }
        }
    }

    // The build's timed steps besides the power, in the order they come; those due after the
    // turn is played wait for Settle.
    steps_ = TimedSteps{};
    build_ = {towerTile, type, c.power < 0 ? -1 : 1};
    const LevelRules& level = *board_.level;
    if (kind.Shifts()) {
        result += 1.5f;
        steps_.Add(kShiftAfter, TimedSteps::Shift);
    }
    if (!kind.bomb.empty()) {
        result = std::max(result, 1.0f);
        steps_.Add(kBombBlast, TimedSteps::Blast);
        steps_.Add(kBombGone, TimedSteps::Gone);
    }
    // The level's own towers raise no wind when the level opens.
    const bool windy = playerTower && (level.windX != 0 || level.windY != 0);
    if (windy) {
        const float gust = kind.Shifts() ? kWindAfterShift : 0;
        steps_.Add(gust, TimedSteps::Gust);
        steps_.Add(gust + kWindPush, TimedSteps::Push);
    }
    for (int i = 0; i < reached; ++i) {
        float delay = playerTower ? spreadTime / static_cast<float>(n) * static_cast<float>(i) : 0;
        // Delayed steps due in the same frame run before the staggered power changes.
        Settle(delay + kSameFrame);
        PowerChange(board_.CellOfTile(targets[i]), kFromTower, power, delay);
    }
    if (playerTower) {
        Settle(spreadTime);
        Emit(TurnEvent::Kind::SpreadDone, towerCell(), spreadTime);
    }

    if (kind.collecting) {
        board_.cells[static_cast<size_t>(towerCell())].collected = static_cast<uint8_t>(1 + valid);
        result += 0.35f * static_cast<float>(valid) + 0.55f;
    }
    if (windy) result += 1;
    return result;
}

void TurnPlay::Settle(float until) {
    steps_.RunUntil(until, [this](TimedSteps::Step what, float at) { RunStep(what, at); });
}

void TurnPlay::RunStep(TimedSteps::Step what, float at) {
    const TowerKind& kind = board_.level->towers[static_cast<size_t>(build_.type)];
    const int cell = board_.CellOfTile(build_.tile);
    switch (what) {
    case TimedSteps::Shift:
        TileMoves::ShiftLine(board_, cell, build_.shiftDir * kind.shiftX, build_.shiftDir * kind.shiftY, events_, at);
        break;
    case TimedSteps::Blast: Bomb(cell, kind.bomb, at); break;
    case TimedSteps::Gone: {
        Board::Cell& own = board_.cells[static_cast<size_t>(cell)];
        own.tower = 0;
        own.flags |= Board::BombSpent;
        Emit(TurnEvent::Kind::TowerGone, cell, at);
        break;
    }
    case TimedSteps::Gust: Emit(TurnEvent::Kind::WindGust, Board::kNone, at); break;
    case TimedSteps::Push:
        TileMoves::PushResources(board_, board_.level->windX, board_.level->windY, events_, at);
        break;
    }
}

void TurnPlay::PowerChange(int cell, int source, int power, float delay) {
    Board::Cell& c = board_.cells[static_cast<size_t>(cell)];
    // Fixed rocks and crystals keep the level unless a switchable rock stands there too; creep
    // and worms keep it; in house-building levels energy passes over built towers.
    bool stopped = (c.pieces & kStopsPower) && !c.Has(PieceKind::ToggleRocks);
    bool held = (c.pieces & kHoldsLevel) != 0;
    bool skipped = board_.level->houseBuilding && power > 0 && board_.HasTower(cell);
    bool took = !(stopped || held || skipped);
    if (took) c.power = static_cast<int8_t>(power);
    Emit(TurnEvent::Kind::TileReached, cell, delay, power, 0, source >= 0 ? source + 1 : 0, took);

    // The pieces hear the change even when the level did not change.
    if (power != 0 && (c.pieces & kCountsDeliveries))
        for (int h = 0; h < board_.houseCount; ++h)
            if (board_.houses[static_cast<size_t>(h)].cell == cell) Deliver(h, power, delay);
    int mine = board_.MineAt(cell);
    if (mine != Board::kNone) {
        if (source == kFromContent) board_.mines[static_cast<size_t>(mine)].on = c.power != 0;
        else if (power != 0) MinePowerChange(mine, source, power, delay);
    }
    if ((power == 1 || power == -1) && (c.Has(PieceKind::EasterStone) || c.Has(PieceKind::FinalSwitch)) &&
        !(c.flags & Board::StoneLit)) {
        c.flags |= Board::StoneLit;
        if (c.Has(PieceKind::EasterStone)) ++board_.eastersFound;
        Emit(TurnEvent::Kind::StoneLit, cell, delay);
    }
    // Every energy or water a player's build sends, the tower's own or a mine's, leaves creep
    // on the tile it reaches, whether or not the tile took the level.
    if (playerBuild_ && board_.level->creepInterface && (power == 1 || power == -1) &&
        !(c.flags & Board::CreepMarked)) {
        c.flags |= Board::CreepMarked;
        Emit(TurnEvent::Kind::CreepMarked, cell, delay);
    }
}

void TurnPlay::Deliver(int house, int power, float delay) {
    Board::House& h = board_.houses[static_cast<size_t>(house)];
    if (!events_) {
        // Without events only the count matters, and whether a warp switch opened.
        uint8_t& count = power > 0 ? h.energy : h.water;
        if (count < 255) ++count;
        OpenWarp(house, delay);
        return;
    }
    const LevelRules::HouseNeeds& needs = board_.level->houses[static_cast<size_t>(house)];
    const bool wasPowered = board_.HousePowered(house);
    const uint8_t litBefore = board_.LitMarkers(house);
    Emit(TurnEvent::Kind::HouseDelivery, h.cell, delay, power, house);
    if (!wasPowered) {
        // With ignoreType only the first need is looked at.
        bool wanted = false;
        for (int i = 0; i < needs.count; ++i) {
            if (needs.needs[static_cast<size_t>(i)] == power) {
                wanted = true;
                break;
            }
            if (needs.ignoreType) break;
        }
        if (!wanted) Emit(TurnEvent::Kind::UnwantedDelivery, h.cell, delay, power, house);
    }
    uint8_t& count = power > 0 ? h.energy : h.water;
    if (count < 255) ++count;
    const uint8_t litAfter = board_.LitMarkers(house);
    for (int i = 0; i < needs.count && i < 8; ++i) {
        const uint8_t bit = static_cast<uint8_t>(1u << i);
        if ((litAfter & bit) && !(litBefore & bit)) Emit(TurnEvent::Kind::MarkerLit, h.cell, delay, 0, house, i);
        if (!(litAfter & bit) && (litBefore & bit)) Emit(TurnEvent::Kind::MarkerOut, h.cell, delay, 0, house, i);
    }
    if (!wasPowered && board_.HousePowered(house)) Emit(TurnEvent::Kind::HousePowered, h.cell, delay, 0, house);
    OpenWarp(house, delay);
}

bool TurnPlay::Chained(int mine, int other) const {
    // Whether `mine` already reaches `other` through the mines it switched on.
    uint32_t seen = 0;
    uint32_t frontier = board_.mines[static_cast<size_t>(mine)].powers;
    while (frontier) {
        if (frontier & (1u << other)) return true;
        seen |= frontier;
        uint32_t next = 0;
        for (uint32_t left = frontier; left; left &= left - 1)
            next |= board_.mines[static_cast<size_t>(std::countr_zero(left))].powers;
        frontier = next & ~seen;
    }
    return false;
}

void TurnPlay::MinePowerChange(int mine, int source, int power, float delay) {
    Board::Mine& m = board_.mines[static_cast<size_t>(mine)];
    if (source >= 0) {
        // A mine whose pattern reaches its own cell would link to itself.
        if (source == mine) return;
        Board::Mine& from = board_.mines[static_cast<size_t>(source)];
        const uint32_t bit = 1u << mine;
        if (power < 0) {
            if (from.powers & bit) {
                from.powers &= ~bit;
                Emit(TurnEvent::Kind::MineUnlinked, m.cell, delay, 0, mine, source);
            }
        } else {
            if (Chained(mine, source)) return;
            if (!(from.powers & bit)) {
                from.powers |= bit;
                Emit(TurnEvent::Kind::MineLinked, m.cell, delay, 0, mine, source);
            }
        }
    }
    if (m.on) return;
    m.on = true;
    Emit(TurnEvent::Kind::MineFired, m.cell, delay, 0, mine);
    FireMine(mine, delay);
}

void TurnPlay::FireMine(int mine, float delay) {
    const int cell = board_.mines[static_cast<size_t>(mine)].cell;
    const int power = board_.cells[static_cast<size_t>(cell)].power < 0 ? -1 : 1;
    int8_t targets[Board::kCells];
    const int n = Targets(cell, board_.level->minePatterns[static_cast<size_t>(mine)], targets);
    for (int i = 0; i < n; ++i) PowerChange(targets[i], mine, power, delay);
}

void TurnPlay::Bomb(int cell, const Pattern& bomb, float delay) {
    // Every step of the pattern blasts, so a cell reached twice is blasted twice.
    uint32_t cleared = 0;
    for (const Offset& o : bomb) {
        int t = board_.At(Board::X(cell) + o.dx, Board::Y(cell) - o.dy, true);
        if (t != Board::kNone && board_.Active(t)) DisableObstacles(t, delay, cleared);
    }
}

void TurnPlay::DisableObstacles(int cell, float delay, uint32_t& clearedCells) {
    Board::Cell& c = board_.cells[static_cast<size_t>(cell)];
    uint16_t cleared = c.pieces & kClearedByBomb;
    // A switchable rock goes only while it blocks.
    if (c.Has(PieceKind::ToggleRocks) && !(c.flags & Board::ToggleBlocking))
        cleared &= static_cast<uint16_t>(~Bit(PieceKind::ToggleRocks));
    if (cleared) clearedCells |= 1u << cell;
    Emit(TurnEvent::Kind::CellBlasted, cell, delay, 0, c.tile, 0, (clearedCells >> cell & 1u) != 0);
    // A worm piece hit by the blast takes its whole worm out of play.
    if (c.Has(PieceKind::Worm)) Worms::KnockOut(board_, cell, events_, delay);
    if (!cleared) return;
    c.pieces &= static_cast<uint16_t>(~cleared);
    Emit(TurnEvent::Kind::ObstaclesCleared, cell, delay);
}

void TurnPlay::ToggleRocks(float delay) {
    bool any = false;
    for (Board::Cell& c : board_.cells)
        if (c.Has(PieceKind::ToggleRocks)) {
            c.flags ^= Board::ToggleBlocking;
            any = true;
        }
    if (any) Emit(TurnEvent::Kind::RocksToggled, Board::kNone, delay);
}

bool TurnPlay::FindCrystals(const Board& board, int cell, const Pattern& pattern, CheckResult& result) {
    uint32_t visited = 0;
    WalkCrystals(board, cell, pattern, visited, result);
    return result.crystalCount > 0;
}

void TurnPlay::WalkCrystals(const Board& board, int cell, const Pattern& pattern, uint32_t& visited,
                            CheckResult& result) {
    const int ox = Board::X(cell), oy = Board::Y(cell);
    for (const Offset& o : pattern) {
        int t = board.At(ox + o.dx, oy - o.dy, true);
        if (t == Board::kNone || !board.Active(t) || (visited & (1u << t))) continue;
        visited |= 1u << t;
        if (board.cells[static_cast<size_t>(t)].Has(PieceKind::EnemyCrystal) &&
            result.crystalCount < result.crystals.size())
            result.crystals[result.crystalCount++] = static_cast<uint8_t>(t);
        // Every mine on the way is followed, on or off.
        int mine = board.MineAt(t);
        if (mine != Board::kNone)
            WalkCrystals(board, t, board.level->minePatterns[static_cast<size_t>(mine)], visited, result);
    }
}

} // namespace rules
