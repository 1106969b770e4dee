/*
 * Turns templates and a parsed level into the plain rules and opening board that the model plays
 * on. ReadTowerKinds fills the tower types, then Build fills the rest of the same LevelRules,
 * places the pieces on a local board, settles the order of the enemies and lets Rules::Open make
 * the opening position. The board points at those rules, so they are completed before Open runs.
 * Failures return false with a message, and the rules may then be partly filled, while the opening
 * board is left untouched.
 */
#include "game/board/BoardModelBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/board/TowerScript.h"
#include "game/controls/BoxController.h"
#include "game/rules/Creep.h"
#include "game/rules/PieceTable.h"
#include "game/rules/Rules.h"

namespace {

// Clears the target first, so nothing of an earlier pattern stays. On false the target holds the
// steps that fitted, and both callers then give up.
bool CopyPattern(const std::vector<TowerScript::PowerOffset>& from, rules::Pattern& to) {
    to = rules::Pattern{};
    for (const TowerScript::PowerOffset& o : from)
        if (!to.Add(o.x, o.y)) return false;
    return true;
}

// Names a piece by its place in the level file, counted from zero: index 3 gives "pieces[3]", to
// which callers may add a field such as ".kind".
std::string CellKey(size_t index) { return "pieces[" + std::to_string(index) + "]"; }

} // namespace

bool BoardModelBuilder::ReadTowerKinds(const BoardTemplates& templates, rules::LevelRules& out,
                                       std::string& error) {
    // A template copy under an inactive holder is read without ever waking up.
    qv::GameObject* holder = qv::GameObject::Create("tower kinds");
    holder->SetActive(false);
    bool ok = true;
    out.towerKindCount = 0;
    for (size_t type = 0; type < templates.towers.size() && ok; ++type) {
        const std::string name = BoardTemplates::TowerNames()[type];
        const TemplateRef& tpl = templates.towers[type];
        qv::GameObject* copy = tpl ? qv::Object::Instantiate(*tpl, holder) : nullptr;
        TowerScript* ts = copy ? copy->GetComponent<TowerScript>() : nullptr;
        if (!ts) {
            error = "the tower template '" + name + "' is missing or has no TowerScript";
            ok = false;
            break;
        }
        rules::TowerKind& kind = out.towers[type];
        // The rules object may have been used before, so the kind is reset before its fields are
        // filled.
        kind = rules::TowerKind{};
        kind.shiftX = static_cast<int8_t>(ts->shiftX);
        kind.shiftY = static_cast<int8_t>(ts->shiftY);
        kind.collecting = ts->collectingPower;
        // This trait comes from a table by tower type, not from the template's TowerScript.
        kind.worksWhenPreplaced = BoardTemplates::WorksWhenPreplaced(static_cast<int>(type));
        if (!CopyPattern(ts->powerOffsets, kind.power) || !CopyPattern(ts->bombOffsets, kind.bomb)) {
            error = "the tower template '" + name + "' has a pattern of more than " +
                    std::to_string(rules::Pattern::kCapacity) + " steps";
            ok = false;
            break;
        }
        // Raised only once the kind is complete. If type 2 fails, the count stays at 2 and covers
        // types 0 and 1.
        out.towerKindCount = static_cast<uint8_t>(type + 1);
    }
    // Failures leave the loop by break instead of returning, so this line is reached on every path
    // and the copies go together with their holder.
    qv::Object::DestroyImmediate(holder);
    return ok;
}

std::string BoardModelBuilder::Unplayed(const LevelFile&, const rules::LevelRules&) {
    // Every piece and setting a level file may hold is played; a new mechanic is named here
    // until the model plays it.
    return "";
}

bool BoardModelBuilder::Build(const LevelFile& level, rules::LevelRules& r, rules::Board& opening,
                              std::string& error, rules::TurnEvents* openingEvents) {
    using rules::Board;
    using rules::PieceKind;
    // Returns false so that a caller can report and leave in one statement. The message reads as
    // file, colon, key, then what is wrong with it.
    auto fail = [&](const std::string& key, const std::string& what) {
        error = level.file + ": " + key + " " + what;
        return false;
    };

    // Resetting the count is enough, since entries beyond it are leftovers. Negative types are
    // dropped and the rest close up: towers 2, -1, 0 give the sequence 2, 0 and a count of 2.
    r.sequenceCount = 0;
    for (int type : level.towers)
        if (type >= 0) r.sequence[r.sequenceCount++] = static_cast<int8_t>(type);
    r.loopTowers = level.loopTowers;
    r.trayBoxes = static_cast<uint8_t>(BoxController::POOL_SIZE);
    r.edgeLoop = level.edgeLoop;
    r.houseBuilding = level.isHouseBuildingLevel;
    // Checked before the goals are copied, because the loop below writes one array entry per goal
    // without a check of its own.
    if (level.houseGoals.size() > rules::LevelRules::kMaxGoals)
        return fail("settings.houseGoals", "has more than " + std::to_string(rules::LevelRules::kMaxGoals) +
                                               " goals, more than the goal panel shows");
    r.goals = {};
    r.goalCount = static_cast<uint8_t>(level.houseGoals.size());
    for (size_t g = 0; g < level.houseGoals.size(); ++g) r.goals[g] = static_cast<int8_t>(level.houseGoals[g]);
    // As the level settings count them: every tower of a looping tray is 20.
    r.allTowers = level.loopTowers ? 20 : r.sequenceCount;
    r.creepInterface = level.creepInterface;
    r.finalLevel = level.finalLevel.has_value();
    r.statuesLit = false;
    // Only the whole part of the wind counts, cut towards zero: 0.9 becomes 0 and -1.7 becomes -1.
    r.windX = static_cast<int8_t>(std::trunc(level.windDirection.x));
    r.windY = static_cast<int8_t>(std::trunc(level.windDirection.y));
    r.fields = {};
    r.houses = {};
    r.minePatterns = {};
    r.worms = {};
    r.wormOrder = {};

    Board b;
    b.level = &r;
    // On the opening board a tile has the same number as its cell. The worms below rely on this
    // when they store cell indexes as tile numbers.
    for (int cell = 0; cell < Board::kCells; ++cell) b.cells[static_cast<size_t>(cell)].tile = static_cast<uint8_t>(cell);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x) {
            char field = level.resources[static_cast<size_t>(row)][static_cast<size_t>(x)];
            // The file lists rows from the top while y grows upwards, so row 0 lands at y 3 and
            // row 3 at y 0. E is stored as 1, W as -1 and anything else as 0.
            r.fields[static_cast<size_t>(Board::Index(x, 3 - row))] = field == 'E' ? 1 : field == 'W' ? -1 : 0;
        }
    for (const LevelFile::Cell& c : level.inactiveTiles)
        b.cells[static_cast<size_t>(Board::Index(c.x, c.y))].flags |= Board::Inactive;

    for (size_t i = 0; i < level.pieces.size(); ++i) {
        const LevelFile::Piece& p = level.pieces[i];
        std::optional<PieceKind> kind = rules::PieceTable::Named(p.kind);
        if (!kind) return fail(CellKey(i) + ".kind", "names no piece the board knows");
        const int cell = Board::Index(p.at.x, p.at.y);
        Board::Cell& c = b.cells[static_cast<size_t>(cell)];
        // Adds a bit instead of assigning, so several pieces can share a cell.
        c.pieces |= rules::Bit(*kind);
        switch (*kind) {
        case PieceKind::House:
        // A warp switch takes a slot in the house list and counts towards the same limit; only the
        // warpSwitch flag tells the two apart.
        case PieceKind::WarpSwitch: {
            if (b.houseCount >= rules::LevelRules::kMaxHouses)
                return fail(CellKey(i), "is one house more than the " +
                                            std::to_string(rules::LevelRules::kMaxHouses) + " a level may hold");
            // Has to come before the transform, which writes into a fixed array of kMaxNeeds
            // values.
            if (p.needs.size() > rules::LevelRules::kMaxNeeds)
                return fail(CellKey(i) + ".needs", "has more than " +
                                                       std::to_string(rules::LevelRules::kMaxNeeds) + " needs");
            // Needs and board state share one index: r.houses[i] belongs to b.houses[i]. The count
            // is therefore raised only when the house is added further down.
            rules::LevelRules::HouseNeeds& needs = r.houses[b.houseCount];
            std::array<int8_t, rules::LevelRules::kMaxNeeds> values{};
            std::transform(p.needs.begin(), p.needs.end(), values.begin(),
                           [](int need) { return static_cast<int8_t>(need); });
            needs.Set(values.data(), static_cast<int>(p.needs.size()), p.ignoreType);
            needs.warpSwitch = *kind == PieceKind::WarpSwitch;
            Board::House& house = b.houses[b.houseCount++];
            house.cell = static_cast<uint8_t>(cell);
            house.creeped = p.creep;
            break;
        }
        case PieceKind::Mine: {
            if (b.mineCount >= rules::LevelRules::kMaxMines)
                return fail(CellKey(i), "is one mine more than the " +
                                            std::to_string(rules::LevelRules::kMaxMines) + " a level may hold");
            if (!CopyPattern(p.pattern, r.minePatterns[b.mineCount]))
                return fail(CellKey(i) + ".pattern", "has more than " +
                                                         std::to_string(rules::Pattern::kCapacity) + " steps");
            b.mines[b.mineCount].cell = static_cast<uint8_t>(cell);
            // The cell stores the mine's number plus one, leaving 0 free. The second mine has its
            // cell and pattern at index 1, and its cell stores 2.
            c.mine = static_cast<uint8_t>(++b.mineCount);
            break;
        }
        // Also stored one higher, so tower type 0 becomes 1.
        case PieceKind::Tower: c.tower = static_cast<uint8_t>(p.type + 1); break;
        case PieceKind::ToggleRocks:
            if (p.blocking) c.flags |= Board::ToggleBlocking;
            break;
        case PieceKind::Worm: {
            if (b.wormCount >= rules::LevelRules::kMaxWorms)
                return fail(CellKey(i), "is one worm more than the " +
                                            std::to_string(rules::LevelRules::kMaxWorms) + " a level may hold");
            if (p.cells.size() > static_cast<size_t>(rules::LevelRules::kMaxWormLength))
                return fail(CellKey(i) + ".cells", "has more than the " +
                                                       std::to_string(rules::LevelRules::kMaxWormLength) +
                                                       " pieces a worm may have");
            Board::Worm& worm = b.worms[b.wormCount];
            // The file's cell order becomes the order of the worm's tiles, and the first one is
            // the head that the sort below compares.
            for (const LevelFile::Cell& w : p.cells) {
                const int at = Board::Index(w.x, w.y);
                b.cells[static_cast<size_t>(at)].pieces |= rules::Bit(PieceKind::Worm);
                worm.tiles[worm.length++] = static_cast<uint8_t>(at); // tiles are numbered by their first cell
            }
            r.worms[b.wormCount] = {static_cast<int16_t>(p.turnOrder), static_cast<uint16_t>(p.moveCount)};
            ++b.wormCount;
            break;
        }
        default: break;
        }
    }
    // The enemies take their turns in the order the scene wakes them: board order, top row
    // first and left to right. Creep acts in that order; worms by ascending turn order, in board
    // order of their heads among equals.
    auto boardOrder = [](int cell) { return (Board::kHeight - 1 - Board::Y(cell)) * Board::kWidth + Board::X(cell); };
    // Runs after all pieces are placed, since it searches the finished cells. The file's order of
    // creep pieces has no effect, and a cell listed twice is added once because it holds a single
    // bit.
    for (int y = Board::kHeight - 1; y >= 0; --y)
        for (int x = 0; x < Board::kWidth; ++x)
            if (b.cells[static_cast<size_t>(Board::Index(x, y))].Has(PieceKind::Creep)) rules::Creep::Add(b, Board::Index(x, y));
    for (int w = 0; w < b.wormCount; ++w) r.wormOrder[static_cast<size_t>(w)] = static_cast<uint8_t>(w);
    // Sorts worm numbers, leaving the worms in place. With turn orders 2, 1, 1 and heads at board
    // places 0, 7, 3, the result is 2, 1, 0. Worms equal in both respects keep their file order.
    std::stable_sort(r.wormOrder.begin(), r.wormOrder.begin() + b.wormCount, [&](uint8_t a, uint8_t c) {
        if (r.worms[a].turnOrder != r.worms[c].turnOrder) return r.worms[a].turnOrder < r.worms[c].turnOrder;
        return boardOrder(b.worms[a].tiles[0]) < boardOrder(b.worms[c].tiles[0]);
    });
    if (openingEvents) openingEvents->Clear();
    opening = rules::Rules::Open(b, openingEvents);
    return true;
}

bool BoardModelBuilder::Build(const LevelFile& level, const BoardTemplates& templates, float delayPowerFx,
                              float delayPowerLargeFx, rules::LevelRules& r, rules::Board& opening,
                              std::string& error, rules::TurnEvents* openingEvents) {
    // Tower kinds and spread times go in first, because the call below ends in Rules::Open on a
    // board that refers to these rules.
    if (!ReadTowerKinds(templates, r, error)) return false;
    r.delayPowerFx = delayPowerFx;
    r.delayPowerLargeFx = delayPowerLargeFx;
    return Build(level, r, opening, error, openingEvents);
}
