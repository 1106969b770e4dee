/*
 * Slides tiles between board cells and records wind pushes so that they can be undone. ShiftTiles
 * turns a whole row or column as a ring, while ShiftResources swaps each resource tile with a free
 * neighbour through Swap. Grid coordinates change at once and the tweens catch up later, so board
 * logic sees the final cells while tiles are still moving. Each move runs under an id of its tile,
 * and FinishMoving ends the earlier move before a new one starts.
 */
#include "game/board/TileShifter.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/content/LVLsettings.h"
#include "game/level/GameManager.h"

namespace {

// In C++ the remainder of a negative number is negative, hence the second step: for -1 and size 9
// it goes -1, then 8, then 8. An index of 10 gives 1.
int Ring(int i, int size) { return ((i % size) + size) % size; }

// No tower is picked and nothing is undone while tiles are still on their way: a drop aims at
// where the tiles stand.
void LockWhileMoving(float seconds) {
    if (GameManager* gm = GameManager::instance.get()) gm->setLockRestartFor(seconds);
}

} // namespace

// The id is built from the tile's address, so it differs between living tiles and stays the same
// for a tile's whole life.
std::string TileShifter::MoveId(const Tile& tile) {
    return "TileMove" + std::to_string(reinterpret_cast<uintptr_t>(&tile));
}

void TileShifter::FinishMoving(Tile& tile) { qv::TweenManager::Current().Kill(MoveId(tile), true); }

void TileShifter::ShiftTiles(Tileset& board, Tile& from, int shiftX, int shiftY, bool) {
    // For a diagonal request only the x part is carried out.
    if (shiftX != 0 && shiftY != 0) {
        qv::Log::Warning("No diagonals!");
        shiftY = 0;
    }
    qv::Log::Info(from.ToString() + " Shiftting " + std::to_string(shiftX) + ", " + std::to_string(shiftY));
    const bool row = shiftX != 0;
    // The line array below has MAP_WIDTH places for columns too, so MAP_HEIGHT must not be larger
    // than MAP_WIDTH.
    const int size = row ? Tileset::MAP_WIDTH : Tileset::MAP_HEIGHT;
    const int shift = row ? shiftX : shiftY;
    if (shift == 0) return;
    // The line as it stands before the slide.
    Tile* line[Tileset::MAP_WIDTH] = {};
    // The whole line is read before the loop below starts changing x and y.
    for (int i = 0; i < size; ++i) line[i] = row ? board.GetTileAt(i, from.y, false) : board.GetTileAt(from.x, i, false);
    const qv::Vec3 beyond = row ? qv::Vec3{board.tileSize * static_cast<float>(shiftX), 0, 0}
                                : qv::Vec3{0, board.tileSize * static_cast<float>(shiftY), 0};
    for (int i = 0; i < size; ++i) {
        Tile* t = line[i];
        if (!t) continue;
        FinishMoving(*t);
        // On a line of 9, a shift of 3 takes index 2 to n 5 and w 5, a plain slide. Index 7 gives
        // n 10 and w 1, so that tile leaves and comes in at the other side.
        const int n = i + shift;
        const int w = Ring(n, size);
        qv::Transform& tr = t->transform();
        auto home = [&](int at) { return row ? board.startTilePos[at][from.y] : board.startTilePos[from.x][at]; };
        if (n == w) {
            qv::Tweens::Move(tr, home(n), kMoveTime).SetEase(qv::Ease::InOutCubic).SetId(MoveId(*t));
        } else {
            // Over the edge: out one cell beyond it, in from one cell beyond the other edge.
            const qv::Vec3 out = home(i) + beyond;
            const qv::Vec3 in = home(w) - beyond;
            const qv::Vec3 end = home(w);
            // Two halves of kMoveTime, so a wrapping tile arrives together with the rest. The jump
            // between them checks the Ref, as the tile may be gone by then.
            qv::Tweens::NewSequence()
                .Append(qv::Tweens::Move(tr, out, kMoveTime / 2).SetEase(qv::Ease::InOutCubic))
                .AppendCallback([tile = qv::Ref<Tile>(t), in] {
                    if (tile) tile->transform().SetPosition(in);
                })
                .Append(qv::Tweens::Move(tr, end, kMoveTime / 2).SetEase(qv::Ease::InOutCubic))
                .SetId(MoveId(*t));
        }
        if (row) t->x = w;
        else t->y = w;
    }
    // Done once after the loop, when all the tiles of the line have their new coordinates.
    board.RebuildTileMap();
    LockWhileMoving(kMoveTime);
}

void TileShifter::ShiftResources(Tileset& board, int shiftX, int shiftY, bool undo) {
    if (shiftX != 0 && shiftY != 0) qv::Log::Warning("No diagonals!");
    qv::Log::Info(" Shiftting resources " + std::to_string(shiftX) + ", " + std::to_string(shiftY));
    // An undo ignores the given shift and works from the last record alone.
    if (undo) {
        UndoLastPush(board);
        return;
    }
    // A record is opened even if nothing ends up moving, so each push has exactly one to undo.
    board.windPushes.emplace_back();
    if (shiftX != 0) {
        // Cells are visited from the side the wind blows towards. With resources at x 3 and 4 and
        // a shift of 1, the one at 4 moves to 5 first and leaves 4 free for the other.
        for (int oy = 0; oy < Tileset::MAP_HEIGHT; ++oy)
            for (int i = 0; i < Tileset::MAP_WIDTH; ++i)
                ShiftResourceIfPossible(board, shiftX > 0 ? Tileset::MAP_WIDTH - 1 - i : i, oy, shiftX, shiftY, kMoveTime);
    } else if (shiftY != 0) {
        for (int ox = 0; ox < Tileset::MAP_WIDTH; ++ox)
            for (int i = 0; i < Tileset::MAP_HEIGHT; ++i)
                ShiftResourceIfPossible(board, ox, shiftY > 0 ? Tileset::MAP_HEIGHT - 1 - i : i, 0, shiftY, kMoveTime);
    }
}

bool TileShifter::ShiftResourceIfPossible(Tileset& board, int ox, int oy, int shiftX, int shiftY, float moveDuration) {
    Tile* s = board.GetTileAt(ox, oy, false);
    if (!s || !s->GetResource()) return false;
    if (board.windPushes.empty()) board.windPushes.emplace_back();
    Tileset::WindPush& push = board.windPushes.back();
    // On a wrapping board a resource pushed over the edge lands where the visit has yet to come;
    // it moves once per push all the same.
    for (const Tileset::WindPush::Swap& swap : push.swaps)
        if (swap.moved == s) return false;
    // From here on each path adds one entry to the tile's history, matching this record, and
    // UndoLastPush takes back one for one.
    push.recorded.emplace_back(s);
    if (s->IsBlocked()) {
        s->resourceShiftsSuccessHist.push_back(false);
        return false;
    }
    int x = ox + shiftX, y = oy + shiftY;
    if (board.edgeLoop) {
        if (x < 0 || x >= Tileset::MAP_WIDTH) x = Ring(x, Tileset::MAP_WIDTH);
        if (y < 0 || y >= Tileset::MAP_HEIGHT) y = Ring(y, Tileset::MAP_HEIGHT);
    }
    Tile* d = board.GetTileAt(x, y, false);
    // The target must exist, be active and unblocked, and hold no resource of its own; otherwise
    // the push counts as failed.
    if (!d || !d->gameObject().activeInHierarchy() || d->IsBlocked() || d->GetResource()) {
        s->resourceShiftsSuccessHist.push_back(false);
        // A wobble towards the wind: the push was tried.
        qv::Tweens::PunchPosition(s->transform(),
                                  qv::Vec3{static_cast<float>(shiftX), static_cast<float>(shiftY), 0} / 12.0f, 0.5f, 6,
                                  2.5f)
            .SetDelay(0.1f);
        return false;
    }
    s->resourceShiftsSuccessHist.push_back(true);
    push.swaps.push_back({qv::Ref<Tile>(s), qv::Ref<Tile>(d)});
    Swap(board, *s, *d, moveDuration);
    return true;
}

// The tiles trade cells, so the free one travels back to where the resource stood. Targets come
// from startTilePos, not from the transforms.
void TileShifter::Swap(Tileset& board, Tile& s, Tile& d, float moveDuration) {
    FinishMoving(s);
    FinishMoving(d);
    const int sx = s.x, sy = s.y;
    qv::Tweens::Move(s.transform(), board.startTilePos[d.x][d.y], moveDuration)
        .SetEase(qv::Ease::InOutCubic)
        .SetId(MoveId(s));
    qv::Tweens::Move(d.transform(), board.startTilePos[sx][sy], moveDuration)
        .SetEase(qv::Ease::InOutCubic)
        .SetId(MoveId(d));
    s.x = d.x;
    s.y = d.y;
    d.x = sx;
    d.y = sy;
    // Needed after each swap, since the next visit of the same push looks tiles up by cell.
    board.RebuildTileMap();
    LockWhileMoving(moveDuration);
}

// Changes the tile's coordinates without rebuilding the tile map, unlike Swap.
void TileShifter::MoveHome(Tileset& board, Tile& tile, int x, int y) {
    FinishMoving(tile);
    qv::Tweens::Move(tile.transform(), board.startTilePos[x][y], kMoveTime).SetEase(qv::Ease::InOutCubic).SetId(MoveId(tile));
    tile.x = x;
    tile.y = y;
    LockWhileMoving(kMoveTime);
}

void TileShifter::UndoLastPush(Tileset& board) {
    if (board.windPushes.empty()) return;
    // If A went from 4 to 5 and then B from 3 to 4, B has to return to 3 before A can take 4
    // again.
    Tileset::WindPush push = std::move(board.windPushes.back());
    board.windPushes.pop_back();
    // The swaps go back in reverse order, each tile to the cell it came from.
    for (auto it = push.swaps.rbegin(); it != push.swaps.rend(); ++it)
        if (it->moved && it->freed) Swap(board, *it->freed, *it->moved, kMoveTime);
    for (const qv::Ref<Tile>& t : push.recorded)
        if (t && !t->resourceShiftsSuccessHist.empty()) t->resourceShiftsSuccessHist.pop_back();
}
