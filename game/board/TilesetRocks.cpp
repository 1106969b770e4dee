#include "engine/core/GameObject.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/board/ToggleRocks.h"
#include "game/controls/InputUtils.h"
#include "game/controls/TowerSpawnerPro.h"

// The tags flip at once, so that from this moment the tiles count as blocked or free in their
// new state (the next drag already sees it); the rocks' looks follow after `delay`.
void Tileset::ToggleRocks(float delay) {
    if (allRocks.empty()) return;
    for (const qv::Ref<::ToggleRocks>& rocks : allRocks) {
        if (!rocks) continue;
        qv::GameObject& object = rocks->gameObject();
        object.tag = object.CompareTag("Blocker") ? "Untagged" : "Blocker";
    }
    if (delay <= 0) {
        ToggleRocksInternal();
        return;
    }
    StartRoutine(ToggleRocksDelayed(delay));
}

qv::Routine Tileset::ToggleRocksDelayed(float delay) {
    co_await qv::Wait{delay};
    ToggleRocksInternal();
}

void Tileset::ToggleRocksInternal() {
    for (const qv::Ref<::ToggleRocks>& rocks : allRocks) {
        if (!rocks) continue;
        // The tag already says where the rock is going. An undo soon after a turn overlaps the
        // turn's own delayed flip; following the tag, rather than flipping blindly, leaves the
        // rock where the last call put it whichever delay runs out first.
        if (rocks->areBlocking != rocks->gameObject().CompareTag("Blocker")) rocks->ToggleState();
        if (!TowerSpawnerPro::dragging) continue;
        // A tower held over the board sees the rock's tile, and the tile under it, anew.
        if (Tile* tile = rocks->gameObject().parent() ? rocks->gameObject().parent()->GetComponent<Tile>() : nullptr)
            tile->StartBuilding();
        const qv::Vec3 pointer = InputUtils::WorldMousePosition();
        const qv::Vec2 offset = TowerSpawnerPro::towerOffset;
        if (Tile* under = GetTileAt(pointer.x + offset.x, pointer.y + offset.y, true)) under->SetOverBuildTEMPORARY();
    }
}
