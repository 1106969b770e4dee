/*
 * Builds a level's scene objects from a parsed LevelFile and gives the board a rules model made
 * separately from the same data. Build works in a fixed order: settings, tiles, the final-level
 * script, pieces, inactive tiles, then the model. Pieces look up their tiles in the `cells` table,
 * and a final switch needs the script pointer, so neither step can move earlier. Both root objects
 * stay inactive until all of this is done. A Building helper carries the caller's error string
 * through every step, and a failed step destroys both roots.
 */
#include "game/board/LevelBuilder.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/CreepSpreading.h"
#include "game/board/HouseScript.h"
#include "game/board/MineScript.h"
#include "game/board/RocketScript.h"
#include "game/board/Stoney.h"
#include "game/board/StoneySwitchScript.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/ToggleRocks.h"
#include "game/board/TowerScript.h"
#include "game/board/WarpScript.h"
#include "game/board/WarpSwitch.h"
#include "game/board/Worm.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"
#include "game/rules/PieceTable.h"
#include "game/scenes/FinalLevelScript.h"

namespace {

// World point of a board cell, with y growing upwards from the bottom row. Cell (0, 0) lies at
// (-2.3, -1.9) and cell (4, 3) at (-2.3 + 4.8, -1.9 + 3.6) = (2.5, 1.7).
qv::Vec3 CellCentre(int x, int y) {
    return {LevelBuilder::kOriginX + LevelBuilder::kCell * static_cast<float>(x),
            LevelBuilder::kOriginY + LevelBuilder::kCell * static_cast<float>(y), 0};
}

// Makes objects from templates and records what went wrong. It holds references to the caller's
// error string and file name, so it must not outlive the Build call that owns them.
struct Building {
    std::string& error;
    const std::string& file;

    // Returns null with the error set, both when the template is empty and when instantiating it
    // fails. `what` serves the message alone.
    qv::GameObject* Make(const TemplateRef& tpl, qv::GameObject* parent, const std::string& what) {
        if (!tpl) {
            Fail("there is no template for " + what);
            return nullptr;
        }
        qv::GameObject* o = qv::Object::Instantiate(*tpl, parent);
        if (!o) Fail("the template for " + what + " could not be made");
        return o;
    }
    // The first message wins. Callers can therefore report a missing component after a failed Make
    // without hiding the real cause.
    void Fail(const std::string& what) {
        if (error.empty()) error = file + ": " + what;
    }
};

// The level's board model, or none when the level holds what the model does not play yet. The
// spread times are the level controller's; they only time the model's events.
std::unique_ptr<BoardState> MakeModel(const LevelFile& file, const BoardTemplates& templates) {
    // Warp switches closed in this edition and progress put themselves away on their first
    // frame; the model never holds them.
    LevelFile level = file;
    // The erase works on a copy, so the caller's level keeps these switches and Build still makes
    // their scene objects.
    std::erase_if(level.pieces, [](const LevelFile::Piece& p) {
        return p.kind == "warpSwitch" && !WarpSwitch::Enabled(p.forceEnabled);
    });
    auto levelRules = std::make_unique<rules::LevelRules>();
    std::string error;
    if (!BoardModelBuilder::ReadTowerKinds(templates, *levelRules, error)) return nullptr;
    // Returning null here is a normal outcome and logs nothing: the scene level is still built,
    // and the board is left without a model.
    if (!BoardModelBuilder::Unplayed(level, *levelRules).empty()) return nullptr;
    // With no game manager around, the two delays keep the values LevelRules starts with.
    if (const GameManager* gm = GameManager::instance.get()) {
        levelRules->delayPowerFx = gm->delayPowerFx;
        levelRules->delayPowerLargeFx = gm->delayPowerLargeFx;
    }
    rules::Board opening;
    rules::TurnEvents openingEvents;
    if (!BoardModelBuilder::Build(level, *levelRules, opening, error, &openingEvents)) {
        qv::Log::Error(error);
        return nullptr;
    }
    return std::make_unique<BoardState>(std::move(levelRules), opening, openingEvents);
}

// The final level's script over the board (its template draws the ending's look across the
// board, so it stands at the board's centre), with its statues and the hidden structure at
// their world points; none when the level has no final-level part.
FinalLevelScript* MakeFinalLevel(const LevelFile& level, const BoardTemplates& templates, qv::GameObject* root,
                                 Building& b, bool& failed) {
    // `failed` separates the two meanings of a null result: false when the level has no
    // final-level part, true when one was wanted but could not be made. It is set to true before
    // the first Make and cleared just before the successful return, so each early return in
    // between counts as a failure.
    failed = false;
    if (!level.finalLevel) return nullptr;
    failed = true;
    qv::GameObject* holder = b.Make(templates.finalLevel, root, "the final level");
    auto* script = holder ? holder->GetComponent<FinalLevelScript>() : nullptr;
    if (!script) {
        if (holder) b.Fail("the final level's template has no FinalLevelScript");
        return nullptr;
    }
    holder->name = "FinalLevel";
    // The midpoint of two opposite corner cells, (-2.3, -1.9) and (2.5, 1.7), which is (0.1,
    // -0.1).
    holder->transform().SetPosition((CellCentre(0, 0) + CellCentre(4, 3)) * 0.5f);
    for (size_t k = 0; k < level.finalLevel->statues.size(); ++k) {
        qv::GameObject* statue = b.Make(templates.statue, holder, "a statue");
        Stoney* stoney = statue ? statue->GetComponent<Stoney>() : nullptr;
        if (!stoney) {
            // Also reached when Make itself returned null; its message is already recorded and
            // stays.
            b.Fail("the statue template has no Stoney");
            return nullptr;
        }
        statue->name = "Statue " + std::to_string(k);
        const qv::Vec2 at = level.finalLevel->statues[k];
        // A world position, set after parenting, so the holder's own offset does not shift the
        // statue away from the point in the file.
        statue->transform().SetPosition({at.x, at.y, 0});
        script->ss.emplace_back(stoney);
    }
    qv::GameObject* underworld = b.Make(templates.underworld, holder, "the hidden structure");
    if (!underworld) return nullptr;
    const qv::Vec2 at = level.finalLevel->underworld;
    underworld->transform().SetPosition({at.x, at.y, 0});
    // Turned over, out of sight under the board, until the secret ending raises it.
    underworld->transform().SetLocalEulerAngles({0, 0, FinalLevelScript::HIDDEN_TURN});
    script->underworld = underworld;
    failed = false;
    return script;
}

} // namespace

// Expects a level that passed LevelFile's checks: cell coordinates and resource rows are used as
// array indexes with no further test. On failure the result is null, `error` holds the reason and
// both roots are gone.
qv::GameObject* LevelBuilder::Build(const LevelFile& level, const BoardTemplates& templates,
                                    std::string& error) {
    error.clear();
    Building b{error, level.file};

    // Everything is made under an inactive root: nothing runs before the level is complete.
    qv::GameObject* root = qv::GameObject::Create("LVLmanager");
    root->tag = "LVLmanager";
    root->SetActive(false);
    qv::GameObject* towers = qv::GameObject::Create("TowersContainer");
    towers->tag = "TowersContainer";
    towers->SetActive(false);
    // The towers container is not a child of the root, so it has to be destroyed by itself; tiles
    // and pieces go with the root. The immediate form removes both before Build returns.
    auto fail = [&]() -> qv::GameObject* {
        qv::Object::DestroyImmediate(root);
        qv::Object::DestroyImmediate(towers);
        return nullptr;
    };

    auto* settings = root->AddComponent<LVLsettings>();
    settings->levelName = level.levelName;
    settings->levelDigest = level.digest;
    settings->loopTowers = level.loopTowers;
    settings->towerPrefab1 = level.towers[0];
    settings->towerPrefab2 = level.towers[1];
    settings->towerPrefab3 = level.towers[2];
    settings->towerPrefab4 = level.towers[3];
    settings->towerPrefab5 = level.towers[4];
    settings->towerPrefabs.assign(templates.towers.begin(), templates.towers.end());
    settings->windDirection = level.windDirection;
    settings->edgeLoop = level.edgeLoop;
    settings->creepInterface = level.creepInterface;
    settings->isHouseBuildingLevel = level.isHouseBuildingLevel;
    settings->houseGoals = level.houseGoals;
    settings->ComputeAllTowers();

    qv::GameObject* boardObject = qv::GameObject::Create("Tileset", root);
    boardObject->tag = "Tileset";
    auto* board = boardObject->AddComponent<Tileset>();

    // Indexed [x][y] with y 0 at the bottom. The loop below fills all 20 entries or Build fails,
    // so later steps use them without a null check.
    qv::GameObject* cells[5][4] = {};
    for (int row = 0; row < 4; ++row) {
        // Rows run from the top of the board down, as in the file's resources: row 0 is y 3 and
        // row 3 is y 0.
        int y = 3 - row;
        Tileset::TileRow tileRow;
        for (int x = 0; x < 5; ++x) {
            qv::GameObject* tile = b.Make(templates.tile, boardObject, "a tile");
            if (!tile) return fail();
            tile->name = "Tile " + std::to_string(x) + "," + std::to_string(y);
            tile->transform().SetPosition(CellCentre(x, y));
            cells[x][y] = tile;
            tileRow.row.emplace_back(tile);
            if (!tile->GetComponent<Tile>()) {
                b.Fail("the tile template has no Tile component");
                return fail();
            }
            // Indexed by `row`, not `y`, because the file lists its top row first. A '.' matches
            // neither test below and leaves the tile bare.
            char field = level.resources[static_cast<size_t>(row)][static_cast<size_t>(x)];
            if (field == 'E' && !b.Make(templates.crystal, tile, "an energy field")) return fail();
            if (field == 'W' && !b.Make(templates.water, tile, "a water field")) return fail();
        }
        board->tiles.push_back(std::move(tileRow));
    }
    // A flat list, top row first and left to right, so cell (x, y) has index (3 - y) * 5 + x: cell
    // (2, 1) is entry 12. The Tile components were checked in the loop above.
    for (int y = 3; y >= 0; --y)
        for (int x = 0; x < 5; ++x) settings->tiles.emplace_back(cells[x][y]->GetComponent<Tile>());
    // A target may be any cell, so this waits until the whole board exists. Slots without a target
    // are left as they are.
    for (size_t i = 0; i < 5; ++i)
        if (const auto& target = level.autoMoveTargets[i])
            settings->autoMoveTargets[i] = cells[target->x][target->y]->GetComponent<Tile>();

    bool finalFailed = false;
    FinalLevelScript* finalScript = MakeFinalLevel(level, templates, root, b, finalFailed);
    if (finalFailed) return fail();

    for (const LevelFile::Piece& p : level.pieces) {
        qv::GameObject* tile = cells[p.at.x][p.at.y];
        const std::string& k = p.kind;
        const std::optional<rules::PieceKind> kind = rules::PieceTable::Named(k);
        // A kind that the table does not know leaves this null, which ends in the "unknown piece
        // kind" failure below.
        const TemplateRef* tpl = kind ? templates.Piece(*kind, p.type) : nullptr;
        // A rocket is a house with its own look, exhaust and shadow.
        if (k == "house" && p.rocket && templates.rocket) tpl = &templates.rocket;
        if (!tpl) {
            b.Fail("unknown piece kind " + k);
            return fail();
        }
        if (k == "worm") {
            // One object per cell, head first; each stands on its own cell's tile.
            Worm* head = nullptr;
            for (size_t i = 0; i < p.cells.size(); ++i) {
                qv::GameObject* cellTile = cells[p.cells[i].x][p.cells[i].y];
                qv::GameObject* part = b.Make(*tpl, cellTile, "a worm");
                if (!part) return fail();
                part->name = i == 0 ? "worm" : "worm segment " + std::to_string(i);
                // Clears any offset the template carries, so the part sits exactly on its tile.
                part->transform().SetLocalPosition({});
                auto* w = part->GetComponent<Worm>();
                if (!w) {
                    b.Fail("the worm template has no Worm");
                    return fail();
                }
                w->turnOrder = p.turnOrder;
                w->moveCount = p.moveCount;
                w->isHead = i == 0;
                // Index 0 is made first, so `head` is set before any other part needs it. The head
                // lists the parts behind it in order but not itself: a worm of three cells has two
                // segments.
                if (i == 0) head = w;
                else head->segments.emplace_back(w);
            }
            // The worm is complete here; going on would make one more object on its first cell.
            continue;
        }
        qv::GameObject* piece = b.Make(*tpl, tile, "a " + k);
        if (!piece) return fail();
        if (k == "house" || k == "warpSwitch") {
            auto* house = piece->GetComponent<HouseScript>();
            if (!house) {
                b.Fail("the " + k + " template has no HouseScript");
                return fail();
            }
            house->requiredResources = p.needs;
            if (k == "house") {
                house->size = p.size;
                house->creep = p.creep;
                house->ignorResourceType = p.ignoreType;
                // A rocket may have been made from the plain house template when there is no
                // rocket template, so the script is added if it is not there yet.
                if (p.rocket && !piece->GetComponent<RocketScript>()) piece->AddComponent<RocketScript>();
            } else if (auto* sw = piece->GetComponent<WarpSwitch>()) {
                sw->warpZoneNumber = p.number;
                sw->forceSwitchEnabled = p.forceEnabled;
            }
        } else if (k == "toggleRocks") {
            // The blocking state is kept twice, in the component and in the tag below, and both
            // must be set from the same value.
            if (auto* rocks = piece->GetComponent<ToggleRocks>()) rocks->areBlocking = p.blocking;
            piece->tag = p.blocking ? "Blocker" : "Untagged";
        } else if (k == "mine") {
            auto* tower = piece->GetComponent<TowerScript>();
            if (!tower || !piece->GetComponent<MineScript>() || !piece->GetComponent<HouseScript>()) {
                b.Fail("the mine template lacks its mine, house or tower component");
                return fail();
            }
            // The file's pattern replaces whatever offsets the mine template had.
            tower->id = 7;
            tower->powerOffsets = p.pattern;
        } else if (k == "creep") {
            // A piece grows new pieces like itself.
            if (auto* spreading = piece->GetComponent<CreepSpreading>()) spreading->creepPrefab = *tpl;
        } else if (k == "warp") {
            if (auto* warp = piece->GetComponent<WarpScript>()) warp->warpZoneNumber = p.number;
        } else if (k == "finalSwitch") {
            // The script is not null for a parsed level, because LevelFile refuses a final switch
            // without a final-level part.
            if (auto* sw = piece->GetComponent<StoneySwitchScript>()) sw->finalscript = finalScript;
        }
    }
    // Done after the pieces are placed, so a piece on such a tile goes inactive with it. The tile
    // keeps its place in the board's rows and in the settings' list.
    for (const LevelFile::Cell& c : level.inactiveTiles) cells[c.x][c.y]->SetActive(false);
    // Set before the roots are activated, so components that wake up below already find the model,
    // or its absence, settled.
    board->model = MakeModel(level, templates);

    root->SetActive(true);
    towers->SetActive(true);
    return root;
}

// Read failures and build failures both end as one logged error and false. The scene keeps the
// built objects; the root pointer is not handed on.
bool LevelBuilder::Load(const std::string& path, const BoardTemplates& templates) {
    std::string error;
    std::optional<LevelFile> level = LevelFile::Read(path, error);
    if (!level) {
        qv::Log::Error(error);
        return false;
    }
    if (!Build(*level, templates, error)) {
        qv::Log::Error(error);
        return false;
    }
    return true;
}

bool LevelBuilder::Load(const std::string& path) { return Load(path, BoardTemplates::Default()); }
