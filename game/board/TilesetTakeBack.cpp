#include <optional>

#include "engine/core/GameObject.h"
#include "game/board/EnemyCrystal.h"
#include "game/board/Tile.h"
#include "game/board/TileShifter.h"
#include "game/board/Tileset.h"
#include "game/board/ToggleRocks.h"
#include "game/board/Worm.h"
#include "game/level/GameManager.h"

// The board's side of a bomb's blast and of an undo, both read from the board model's turn: the
// scene clears what the model's blast hit, and after an undo it takes back what the undone turn
// moved and cleared, then takes every tile's cell and obstacles from the model's board.

namespace {

using rules::Board;
using rules::PieceKind;
using Kind = rules::TurnEvent::Kind;

int Ring(int i, int size) { return ((i % size) + size) % size; }

// Which of the pieces a bomb clears a tile's child object shows, if any.
std::optional<PieceKind> ClearableKind(qv::GameObject& child) {
    // A switchable rock is one whether it blocks now or not; the model only drops it when a
    // bomb cleared it.
    if (child.GetComponent<::ToggleRocks>()) return PieceKind::ToggleRocks;
    if (child.CompareTag("Creep")) return PieceKind::Creep;
    if (child.CompareTag("Blocker")) return child.GetComponent<EnemyCrystal>() ? PieceKind::EnemyCrystal : PieceKind::Rocks;
    return std::nullopt;
}

} // namespace

Tile* Tileset::TileNumbered(int number) const {
    for (const qv::Ref<Tile>& t : allTiles)
        if (t && Board::Index(t->startX, t->startY) == number) return t.get();
    return nullptr;
}

void Tileset::PlayBlast(const std::vector<rules::TurnEvent>& blast) {
    for (const rules::TurnEvent& e : blast) {
        Tile* t = GetTileAt(Board::X(e.cell), Board::Y(e.cell), false);
        if (!t) continue;
        if (e.kind == Kind::CellBlasted) {
            t->ClearObstacles(e.took);
        } else if (e.kind == Kind::WormKnockedOut) {
            for (qv::GameObject* child : std::vector<qv::GameObject*>(t->gameObject().children()))
                if (auto* worm = child->GetComponent<Worm>()) {
                    worm->OnBombed();
                    break;
                }
        }
    }
}

void Tileset::TakeBackTurn(const rules::TurnEvents& undone) {
    if (!model) return;
    // The slides go back last first, each line the other way; the shifting tower's tile has
    // moved one step along it.
    for (int i = undone.size() - 1; i >= 0; --i) {
        const rules::TurnEvent& e = undone[i];
        if (e.kind != Kind::TilesShifted) continue;
        const int x = Ring(Board::X(e.cell) + e.value, MAP_WIDTH), y = Ring(Board::Y(e.cell) + e.dy, MAP_HEIGHT);
        if (Tile* from = GetTileAt(x, y, false)) from->UndoShift(-e.value, -e.dy);
    }
    SyncTilesWithModel();
    SyncObstaclesWithModel();
    // The blast plays backwards where it showed, once for each step that hit the cell.
    GameManager* gm = GameManager::instance.get();
    for (const rules::TurnEvent& e : undone) {
        if (e.kind != Kind::CellBlasted) continue;
        Tile* t = TileNumbered(e.index);
        if (!t) continue;
        t->disableObstacleCount -= 1;
        if (e.took && gm) gm->spawnExplosion(t->transform(), true);
    }
}

void Tileset::SyncTilesWithModel() {
    if (!model) return;
    const Board& board = model->now();
    bool moved = false;
    for (const qv::Ref<Tile>& ref : allTiles) {
        Tile* t = ref.get();
        if (!t) continue;
        const int cell = board.CellOfTile(Board::Index(t->startX, t->startY));
        if (cell == Board::kNone || (Board::X(cell) == t->x && Board::Y(cell) == t->y)) continue;
        TileShifter::MoveHome(*this, *t, Board::X(cell), Board::Y(cell));
        moved = true;
    }
    if (moved) RebuildTileMap();
}

void Tileset::SyncObstaclesWithModel() {
    if (!model) return;
    const Board& board = model->now();
    for (const qv::Ref<Tile>& ref : allTiles) {
        Tile* t = ref.get();
        if (!t || t->x < 0 || t->x >= MAP_WIDTH || t->y < 0 || t->y >= MAP_HEIGHT) continue;
        const Board::Cell& cell = board.cells[static_cast<size_t>(Board::Index(t->x, t->y))];
        for (qv::GameObject* child : std::vector<qv::GameObject*>(t->gameObject().children())) {
            std::optional<PieceKind> kind = ClearableKind(*child);
            if (!kind) continue;
            const bool shown = cell.Has(*kind);
            if (child->activeSelf() != shown) child->SetActive(shown);
        }
    }
    for (int w = 0; w < board.wormCount; ++w) {
        const Board::Worm& worm = board.worms[static_cast<size_t>(w)];
        Tile* t = worm.length > 0 ? TileNumbered(worm.tiles[0]) : nullptr;
        if (!t) continue;
        for (qv::GameObject* child : std::vector<qv::GameObject*>(t->gameObject().children())) {
            auto* head = child->GetComponent<Worm>();
            if (!head || !head->isHead) continue;
            if (worm.out) head->OnBombed();
            else head->OnUndoBombed();
        }
    }
}
