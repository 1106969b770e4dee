#include "game/board/DestroyOnDone.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/board/PoweredFlashEffectScript.h"
#include "game/board/Tile.h"

void DestroyOnDone::Update() {
    timer += qv::Time::deltaTime();
    if (timer <= time) return;
    // The effect's animator is switched off here once the animation module is in.
    if (auto* flash = gameObject().GetComponent<PoweredFlashEffectScript>())
        if (flash->tileParent) flash->tileParent->resourceFlash.reset();
    qv::Object::Destroy(&gameObject());
    SetEnabled(false);
}

void DestroyOnDone::Replay(const std::string&) {
    // The animator restarts the state on layer 0; the animation module provides it.
}
