/*
 * Reads the stored choice on each call; flash strength is pushed to the renderer, shake scale is
 * returned to callers.
 */
#include "game/controls/ReducedFlashing.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "game/progress/Prefs.h"

bool ReducedFlashing::IsOn() { return Prefs::GetReducedFlashing(); }

void ReducedFlashing::Set(bool reduced) {
    Prefs::SetReducedFlashing(reduced);
    // Must follow the store, since Apply reads the choice back.
    Apply();
}

void ReducedFlashing::Apply() {
    if (qv::RenderSystem* render = qv::Engine::Current().FindSystem<qv::RenderSystem>())
        render->SetFlashStrength(FlashScale());
}

float ReducedFlashing::FlashScale() { return IsOn() ? FLASH_STRENGTH : 1.0f; }

float ReducedFlashing::ShakeScale() { return IsOn() ? SHAKE_SCALE : 1.0f; }
