/*
 * Turns a powered house into a warp on the same tile, and back again on undo. Set-up waits for the
 * first Update, which takes the switch off the board if it is not enabled. Later updates pass the
 * house's resource count to the animator. PowerChange opens the warp once and deactivates the
 * switch; OnUndoTurn reverses that for the same turn, after which the switch can open again.
 */
#include "game/board/WarpSwitch.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "game/audio/Sounds.h"
#include "game/board/HouseScript.h"
#include "game/board/Tile.h"
#include "game/board/WarpScript.h"
#include "game/controls/Squeeze.h"
#include "game/level/GameManager.h"
#include "game/level/LevelProgress.h"
#include "game/progress/SaveControl.h"

void WarpSwitch::Awake() {
    animator = gameObject().GetComponent<qv::Animator>();
    hs = gameObject().GetComponent<HouseScript>();
    // These names are how the animation reaches the two methods, so they must match its events.
    // The whole number stands for a bool: 0 is false, anything else true.
    DefineOperation("SpawnDust", [this] { SpawnDust(); });
    DefineIntOperation("SetWaitForSpawn", [this](int wait) { SetWaitForSpawn(wait != 0); });
}

bool WarpSwitch::Enabled(bool forced) {
    // Forcing skips only the progress check, not the edition check.
    return GameManager::IS_PLENAR && (forced || LevelProgress::warpSwitchesUnlocked());
}

void WarpSwitch::FirstFrame() {
    isStarted = true;
    GameManager* gm = GameManager::instance.get();
    if (gm && gm->iconDoneWarp) {
        qv::GameObject* icon = qv::Object::Instantiate(*gm->iconDoneWarp, &gameObject());
        if (icon) {
            icon->transform().SetLocalPosition({0.02f, 0.6f, 0});
            icon->SetActive(false);
            iconDone = icon;
        }
    }
    if (!Enabled(forceSwitchEnabled)) {
        gameObject().SetActive(false);
        return;
    }
    // Without a manager the level is -1, which the range check turns away before the list is
    // indexed.
    const int level = gm ? gm->currentLvl : -1;
    if (iconDone && level >= 0 && level < static_cast<int>(SaveControl::warpGot.size()) &&
        SaveControl::warpGot[static_cast<size_t>(level)] > 0)
        iconDone->SetActive(true);
}

void WarpSwitch::Update() {
    if (!isStarted) {
        FirstFrame();
        return;
    }
    if (animator && hs && animator->HasParameter("powerLvl"))
        animator->SetInteger("powerLvl", static_cast<int>(hs->currentResources.size()));
}

void WarpSwitch::PowerChange() {
    if (activated || !hs || !hs->powered) return;
    // Set before anything else, so that a further power change returns at the top and makes no
    // second warp.
    activated = true;
    Sounds::PlayWarpOpen();
    qv::GameObject* tile = gameObject().parent();
    if (warpObject && tile) {
        qv::GameObject* warp = qv::Object::Instantiate(*warpObject, tile);
        warp_ = warp;
        if (warp) {
            warp->transform().SetLocalPosition({0, 0, 0});
            if (auto* ws = warp->GetComponent<WarpScript>()) ws->warpZoneNumber = warpZoneNumber;
        }
    }
    if (iconDone) iconDone->SetActive(false);
    if (GameManager* gm = GameManager::instance.get()) {
        // The turn is noted so that undoing any other turn leaves the warp open.
        openedTurn_ = gm->turnId;
        gm->onUndoTurn.Add(*this, "OnUndoTurn", [this](int32_t turn) { OnUndoTurn(turn); });
    }
    // The tile clears its resource a moment later; the switch itself is gone at once.
    if (tile)
        if (auto* t = tile->GetComponent<Tile>()) {
            qv::Ref<Tile> ref = t;
            // The resource is looked up when the delay ends, so what goes is whatever lies on the
            // tile at that moment.
            t->Invoke("ClearResources", kClearResourcesDelay, [ref] {
                if (!ref) return;
                if (qv::GameObject* resource = ref->GetResource()) qv::Object::Destroy(resource);
            });
        }
    gameObject().SetActive(false);
}

void WarpSwitch::OnUndoTurn(int turn) {
    if (!activated || turn != openedTurn_) return;
    activated = false;
    openedTurn_ = -1;
    // Destroyed immediately, so that the old warp is already gone when the switch comes back on
    // the tile.
    if (warp_) qv::Object::DestroyImmediate(warp_.get());
    warp_ = nullptr;
    if (GameManager* gm = GameManager::instance.get()) gm->onUndoTurn.Remove(*this, "OnUndoTurn");
    gameObject().SetActive(true);
}

void WarpSwitch::SetWaitForSpawn(bool wait) {
    if (animator && animator->HasParameter("waitForSpawn")) animator->SetBool("waitForSpawn", wait);
}

void WarpSwitch::SpawnDust() {
    if (dustFx) {
        if (qv::GameObject* dust = qv::Object::Instantiate(*dustFx, &gameObject()))
            dust->transform().SetLocalPosition({-0.01f, 0.05f, 0});
    }
    Squeeze::Play(transform(), 0.75f, 1, 1, 1);
    // Through the controller's shake, so that reduced flashing softens it like every other.
    if (GameManager* gm = GameManager::instance.get()) gm->ScreenShake(kDustShake);
}
