/*
 * Plays a level twice at once, in the real game scene through the simulator and in the board
 * model, and reports where they part. Open must succeed before anything else is called, since it
 * creates the simulator and the opening board. Place, Undo and Restart send each move to the scene
 * and then apply it to board_ if the model's own rules allow it. history_ holds the boards before
 * each accepted placement. Differences then compares the scene's state with board_ and returns one
 * line for each mismatch.
 */
#include "game/sim/ModelTwin.h"

#include <filesystem>

#include <optional>
#include <sstream>
#include <utility>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/sim/SimAction.h"

using rules::Board;
using Json = Simulator::Json;

ModelTwin::ModelTwin(std::string assets, std::string levelFile, bool pointer)
    : assets_(std::move(assets)), path_(std::move(levelFile)), pointer_(pointer) {}

ModelTwin::~ModelTwin() = default;

bool ModelTwin::Open(std::string& error) {
    SimOptions options;
    options.assets = assets_;
    options.levelFile = path_;
    options.pointer = pointer_;
    // Only one engine at a time: the old run goes before the new one starts.
    sim_.reset();
    sim_ = std::make_unique<Simulator>(options);
    if (!sim_->Open(error)) return false;
    // The file is read again here because the model is built from its data, apart from the scene
    // the simulator opened.
    std::optional<LevelFile> level = LevelFile::Read(path_, error);
    if (!level) return false;
    BoardTemplates templates;
    // The templates come from the running engine's content library, so the simulator has to be
    // open by now.
    if (!BoardTemplates::Load(sim_->engine().System<qv::ContentLibrary>(), templates, error)) return false;
    GameManager* gm = sim_->Manager();
    if (!gm) {
        error = path_ + ": the game scene has no level controller";
        return false;
    }
    rules::LevelRules towers;
    if (!BoardModelBuilder::ReadTowerKinds(templates, towers, error)) return false;
    // Levels using something the model cannot play are refused by name, so they do not show up
    // later as false differences.
    unplayed_ = BoardModelBuilder::Unplayed(*level, towers);
    if (!unplayed_.empty()) {
        error = path_ + ": the board model does not play " + unplayed_ + " yet";
        return false;
    }
    // The power delays are taken from the scene's own manager so that both sides work with the
    // same values.
    if (!BoardModelBuilder::Build(*level, templates, gm->delayPowerFx, gm->delayPowerLargeFx, rules_, opening_, error))
        return false;
    // opening_ stays untouched from here on, as Restart copies it back.
    board_ = opening_;
    history_.clear();
    return true;
}

void ModelTwin::Perform(const std::string& text) {
    std::string error;
    // Text that does not parse is dropped without a report.
    if (std::optional<SimAction> action = SimAction::Parse(text, error)) sim_->Perform(*action);
}

void ModelTwin::Place(int x, int y) {
    // The scene gets the move even when the model will refuse it, so a disagreement about what is
    // legal shows up in Differences.
    Perform("place " + std::to_string(x) + " " + std::to_string(y));
    rules::Placement move{x, y};
    // Check gives a reason when the move is refused, so an empty result means it may be played.
    if (!rules::Rules::Check(board_, move)) {
        // Saved before the move is applied; a refused move saves nothing, so one Undo takes back
        // one accepted placement.
        history_.push_back(board_);
        board_ = rules::Rules::Apply(board_, move, events_);
    }
}

void ModelTwin::Undo() {
    Perform("undo");
    // A won board or one that forbids undo stays as it is, even if boards are saved.
    if (!history_.empty() && !board_.IsWon() && board_.UndoAllowed()) {
        board_ = history_.back();
        history_.pop_back();
    }
}

void ModelTwin::Restart() {
    Perform("restart");
    if (!board_.IsWon() && !history_.empty() && board_.UndoAllowed()) {
        board_ = opening_;
        // The saved boards go too, so a later Undo cannot step back past the restart.
        history_.clear();
    }
}

std::string ModelTwin::Differences() const {
    Json s = sim_->State("");
    // A warp took the tower: the scene has gone on to the warp level.
    if (board_.InWarp())
        return s["scene"] != std::filesystem::path(path_).stem().string() ? "" : "  the warp took the tower but the level stayed\n";
    std::ostringstream out;
    // A state without the "settled" key counts as not settled.
    if (!s.value("settled", false)) out << "  the scene did not settle\n";
    // The board component's own model went the same way (the boards refer to rules of their own,
    // so only what they hold is compared).
    const Tileset* tiles = sim_->Manager() ? sim_->Manager()->tileset.get() : nullptr;
    if (!tiles || !tiles->model) {
        out << "  the scene's board holds no model\n";
    } else {
        // Both boards are copied so that clearing their rules pointers leaves the originals
        // intact.
        Board scene = tiles->model->now(), mine = board_;
        scene.level = mine.level = nullptr;
        if (!(scene == mine)) out << "  the scene's model differs from the model played beside it\n";
        // Each tile object stands in the cell the model has its tile in (rows slide, the wind
        // pushes).
        for (const qv::Ref<Tile>& t : tiles->allTiles) {
            if (!t) continue;
            // A tile is identified by the cell it started in, which stays the same while x and y
            // change as it moves.
            const int cell = board_.CellOfTile(Board::Index(t->startX, t->startY));
            if (cell != Board::Index(t->x, t->y))
                out << "  the tile from " << t->startX << "," << t->startY << " stands at " << t->x << "," << t->y
                    << ", the model has it at " << Board::X(cell) << "," << Board::Y(cell) << "\n";
        }
    }
    Json rows = Json::array();
    // Rows run from the top down to match the scene's text, with cells parted by spaces: powers of
    // 2, 0 and -1 read "E . W". The comparison below is on exact text, so order and spacing
    // matter.
    for (int y = Board::kHeight - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < Board::kWidth; ++x) {
            int p = board_.cells[static_cast<size_t>(Board::Index(x, y))].power;
            row += std::string(x ? " " : "") + (p > 0 ? "E" : p < 0 ? "W" : ".");
        }
        rows.push_back(row);
    }
    if (s["board"] != rows) out << "  power: scene " << s["board"].dump() << ", model " << rows.dump() << "\n";
    for (const Json& t : s["tiles"]) {
        int cell = Board::Index(t["x"].get<int>(), t["y"].get<int>());
        if (t["blocked"].get<bool>() != board_.IsBlocked(cell))
            out << "  blocked at " << t["x"] << "," << t["y"] << ": scene " << t["blocked"] << "\n";
        // Creep and worm pieces stand where the model has them (they move with their tiles).
        for (auto [tag, kind] : {std::pair{"Creep", rules::PieceKind::Creep}, std::pair{"Worm", rules::PieceKind::Worm}}) {
            bool shown = false;
            for (const Json& h : t["has"]) shown |= h == tag;
            if (shown != board_.cells[static_cast<size_t>(cell)].Has(kind))
                out << "  " << tag << " at " << t["x"] << "," << t["y"] << ": scene " << shown << "\n";
        }
        // The creep markers of a creep-interface level are on the tiles the model marked.
        const Tile* tile = tiles ? tiles->map[t["x"].get<int>()][t["y"].get<int>()].get() : nullptr;
        const bool marked = (board_.cells[static_cast<size_t>(cell)].flags & Board::CreepMarked) != 0;
        if (tile && tile->hasCreep != marked)
            out << "  creep marker at " << t["x"] << "," << t["y"] << ": scene " << tile->hasCreep << "\n";
    }
    // Marks model houses already paired, so two houses reported on one cell are matched to two
    // different entries.
    std::vector<bool> seen(board_.houseCount, false);
    for (const Json& h : s["houses"]) {
        int cell = Board::Index(h["x"].get<int>(), h["y"].get<int>());
        int energy = 0, water = 0;
        // Positive units count as energy and the rest as water: 1, 1, -1 gives 2 energy and 1
        // water.
        for (int unit : h["received"]) (unit > 0 ? energy : water) += 1;
        int found = -1;
        // There is no early exit, so among unpaired houses on the cell the last one is taken.
        for (int i = 0; i < board_.houseCount; ++i)
            if (board_.houses[static_cast<size_t>(i)].cell == cell && !seen[static_cast<size_t>(i)]) found = i;
        if (found < 0) {
            out << "  house at " << cell << " is not in the model\n";
            continue;
        }
        seen[static_cast<size_t>(found)] = true;
        const Board::House& m = board_.houses[static_cast<size_t>(found)];
        if (m.energy != energy || m.water != water)
            out << "  house at " << cell << ": scene " << h["received"].dump() << ", model " << int(m.energy)
                << " energy " << int(m.water) << " water\n";
        if (h["powered"].get<bool>() != board_.HousePowered(found))
            out << "  house at " << cell << " powered: scene " << h["powered"] << "\n";
    }
    for (const Json& m : s["mines"]) {
        int mine = board_.MineAt(Board::Index(m["x"].get<int>(), m["y"].get<int>()));
        // A negative index means the model has no mine there, which is reported by the same line
        // as a wrong on state; testing it first keeps it from being used as an index.
        if (mine < 0 || board_.mines[static_cast<size_t>(mine)].on != m["on"].get<bool>())
            out << "  mine at " << m["x"] << "," << m["y"] << ": scene on " << m["on"] << "\n";
    }
    if (s["won"].get<bool>() != board_.IsWon()) out << "  won: scene " << s["won"] << "\n";
    if (s["turn"].get<int>() != board_.turn) out << "  turn: scene " << s["turn"] << ", model " << board_.turn << "\n";
    // A negative offer becomes JSON null, which is what the scene's value must equal when nothing
    // is offered. After a win the offer is not compared.
    Json offered = board_.IsWon() || board_.Offered() < 0 ? Json(nullptr) : Json(board_.Offered());
    if (!board_.IsWon() && s["offered"] != offered)
        out << "  offered: scene " << s["offered"] << ", model " << offered << "\n";
    // An empty string means that no check found a difference.
    return out.str();
}
