/*
 * Start or a caller runs enable, which launches the Blink routine, and disable stops it and puts
 * the normal look back. The two share flashEnabled, so a second enable without a disable between
 * them does nothing.
 */
#include "game/controls/FlashSpriteScript.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"

void FlashSpriteScript::Start() {
    if (enableOnStart) enable();
}

void FlashSpriteScript::enable() {
    if (sprites.empty() || flashEnabled) return;
    // The first sprite's colour stands for the whole set: ShowFlash gives it to every sprite when
    // a flash ends.
    if (sprites.front()) baseColor = sprites.front()->color();
    qv::Log::Info("Enable FlashSprites");
    running_ = StartRoutine(Blink(times));
    flashEnabled = true;
}

void FlashSpriteScript::disable() {
    if (!flashEnabled) return;
    qv::Log::Info("Disable FlashSprites");
    StopRoutine(running_);
    flashEnabled = false;
    ShowFlash(false);
}

void FlashSpriteScript::ShowFlash(bool flash) {
    for (qv::Ref<qv::SpriteRenderer>& sprite : sprites) {
        if (!sprite) continue;
        if (useDisable) sprite->SetEnabled(!flash);
        else sprite->SetColor(flash ? flashColor : baseColor);
    }
}

qv::Routine FlashSpriteScript::Blink(int count) {
    // A negative count never reaches the end test, while 0 ends without a single blink.
    for (int done = 0; count < 0 || done < count; ++done) {
        qv::Log::Info("FlashSprites on");
        ShowFlash(true);
        co_await qv::Wait{offDuration};
        qv::Log::Info("FlashSprites off");
        ShowFlash(false);
        co_await qv::Wait{onDuration};
    }
    qv::Log::Info("FlashSprites exiting");
}
