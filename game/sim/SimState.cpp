/*
 * Describes the board as JSON from the live scene objects, and a played turn as a list of its
 * moves. WriteBoard fills four keys of the caller's object: the grid as text rows, then each cell,
 * then the houses and mines found among the tiles' children. The grid and the cells are looked up
 * by coordinates from the top row down, while houses and mines follow the board's own row lists,
 * so the two orders need not agree. TurnMoves works from the turn's events alone and needs no
 * scene object.
 */
#include "game/sim/SimState.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/WarpScript.h"
#include "game/rules/Board.h"
#include "game/rules/TurnEvents.h"

namespace {

// Reported under the tag itself. Children with none of these tags get a second chance in
// TileContents, by name or component.
constexpr std::array<std::string_view, 8> kNamedTags = {
    "Tower", "House", "Blocker", "Creep", "Worm", "EnergyField", "WaterField", "Strawberry"};

// Only the sign counts, so a power of 2 would read as "E" just like 1.
char PowerChar(int power) { return power > 0 ? 'E' : power < 0 ? 'W' : '.'; }

// Every active tile object of the board, in the order of its authored row lists.
template <class F>
void EachTileInRowOrder(Tileset& board, F&& visit) {
    // Empty entries, tiles hidden by themselves or by a parent, and objects without a Tile are
    // passed over.
    for (const Tileset::TileRow& row : board.tiles)
        for (const auto& tileObject : row.row)
            if (tileObject && tileObject->activeInHierarchy())
                if (Tile* tile = tileObject->GetComponent<Tile>()) visit(*tile);
}

} // namespace

SimState::Json SimState::BoardRows(Tileset& board) {
    Json rows = Json::array();
    // y grows upwards, so counting down puts the top row first. A cell without a tile reads as
    // ".", the same as one without power; powers 1, 0, -1 give "E . W".
    for (int y = Tileset::MAP_HEIGHT - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < Tileset::MAP_WIDTH; ++x) {
            Tile* tile = board.GetTileAt(x, y, false);
            if (x) row += ' ';
            row += PowerChar(tile ? tile->powerLvl : 0);
        }
        rows.push_back(row);
    }
    return rows;
}

SimState::Json SimState::TileContents(const qv::GameObject& tile) {
    Json has = Json::array();
    for (const qv::GameObject* child : tile.children()) {
        // Looks at the child's own switch only, not at whether its parents are shown.
        if (!child->activeSelf()) continue;
        bool named = false;
        for (std::string_view tag : kNamedTags)
            if (child->CompareTag(tag)) {
                has.push_back(std::string(tag));
                named = true;
                break;
            }
        // A tagged child is listed once, by its tag, even if it also carries a WarpScript.
        if (named) continue;
        if (child->name == "toggleRocks") has.push_back("toggleRocks");
        else if (child->GetComponent<WarpScript>()) has.push_back("Warp");
    }
    return has;
}

void SimState::WriteBoard(Tileset& board, Json& out) {
    out["board"] = BoardRows(board);

    Json tiles = Json::array();
    for (int y = Tileset::MAP_HEIGHT - 1; y >= 0; --y)
        for (int x = 0; x < Tileset::MAP_WIDTH; ++x) {
            // A cell without a tile still gets an entry with all five keys, so the list has the
            // same length and order for each board.
            Tile* tile = board.GetTileAt(x, y, false);
            Json t;
            t["x"] = x;
            t["y"] = y;
            t["power"] = tile ? tile->powerLvl : 0;
            t["blocked"] = tile ? tile->IsBlocked() : false;
            t["has"] = tile ? TileContents(tile->gameObject()) : Json::array();
            tiles.push_back(std::move(t));
        }
    out["tiles"] = std::move(tiles);

    Json houses = Json::array();
    Json mines = Json::array();
    EachTileInRowOrder(board, [&](Tile& tile) {
        for (qv::GameObject* child : tile.gameObject().children()) {
            if (!child->activeSelf()) continue;
            if (child->CompareTag("House")) {
                if (auto* house = child->GetComponent<HouseScript>()) {
                    Json h;
                    h["x"] = tile.x;
                    h["y"] = tile.y;
                    h["needs"] = house->requiredResources;
                    h["received"] = house->currentResources;
                    h["powered"] = house->powered;
                    h["creeped"] = house->creeped;
                    houses.push_back(std::move(h));
                }
            }
            // Tested apart from the House tag, so one child can appear in both lists.
            if (child->GetComponent<MineScript>()) {
                Json m;
                m["x"] = tile.x;
                m["y"] = tile.y;
                // A mine's on state is the `powered` flag of a HouseScript on the same object;
                // without that script the mine is reported as off.
                auto* flag = child->GetComponent<HouseScript>();
                m["on"] = flag ? flag->powered : false;
                mines.push_back(std::move(m));
            }
        }
    });
    out["houses"] = std::move(houses);
    out["mines"] = std::move(mines);
}

// One entry per event that moves something, in the order of the events. Which keys an entry has
// depends on its "move", so a reader must look at that first.
SimState::Json SimState::TurnMoves(const rules::TurnEvents& events) {
    using Kind = rules::TurnEvent::Kind;
    auto cell = [](int c) { return Json::array({rules::Board::X(c), rules::Board::Y(c)}); };
    Json moves = Json::array();
    for (const rules::TurnEvent& e : events) {
        Json m;
        switch (e.kind) {
        case Kind::TilesShifted:
            // A nonzero `value` marks a row slide and is its distance; otherwise the slide is a
            // column's and `dy` holds the distance. So value -1 gives "row" by -1, and value 0
            // with dy 1 gives "column" by 1.
            m["move"] = e.value != 0 ? "row" : "column";
            m["at"] = cell(e.cell);
            m["by"] = e.value != 0 ? e.value : e.dy;
            break;
        case Kind::ResourcePushed:
            m["move"] = "pushed";
            m["from"] = cell(e.cell);
            m["to"] = cell(e.to);
            break;
        case Kind::PushFailed:
            m["move"] = "wobbled";
            m["at"] = cell(e.cell);
            break;
        case Kind::CreepSpread:
            m["move"] = "creep";
            m["from"] = cell(e.cell);
            m["to"] = cell(e.to);
            // Written only when true; a missing key means false.
            if (e.took) m["creeped"] = true;
            break;
        case Kind::WormStep:
            m["move"] = "worm";
            m["worm"] = e.index;
            m["from"] = cell(e.cell);
            m["to"] = cell(e.to);
            break;
        case Kind::WormKnockedOut:
            m["move"] = "knockedOut";
            m["worm"] = e.index;
            m["at"] = cell(e.cell);
            break;
        // Leaves the switch and goes on with the next event, so the entry begun above is dropped
        // before it gets a time.
        default: continue;
        }
        // Rounded to thousandths to keep the output short and steady: 0.12345 becomes 0.123.
        m["time"] = std::round(e.delay * 1000.0) / 1000.0;
        moves.push_back(std::move(m));
    }
    return moves;
}
