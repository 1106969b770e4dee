/*
 * Sets the sprite to its starting alpha at once and then tweens it, so the screen is already clear
 * or fully white during the delay. After fadeOut the object must not be used again.
 */
#include "game/controls/FullScreenTintScript.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace {

qv::SpriteRenderer* WhiteAt(qv::GameObject& object, float alpha) {
    auto* sprite = object.GetComponent<qv::SpriteRenderer>();
    if (sprite) sprite->SetColor({1, 1, 1, alpha});
    return sprite;
}

} // namespace

void FullScreenTintScript::fadeIn(float delay) {
    if (qv::SpriteRenderer* sprite = WhiteAt(gameObject(), 0))
        qv::Tweens::Fade(*sprite, 1.0f, FADE_TIME).SetDelay(delay).SetEase(qv::Ease::InSine);
}

void FullScreenTintScript::fadeOut(float delay) {
    qv::SpriteRenderer* sprite = WhiteAt(gameObject(), 1);
    if (!sprite) {
        // Without a sprite there is no tween whose end could destroy the object, so it is
        // destroyed after the same total time, delay plus 2 s.
        qv::Object::Destroy(&gameObject(), delay + FADE_TIME);
        return;
    }
    qv::GameObject* tint = &gameObject();
    qv::Tweens::Fade(*sprite, 0.0f, FADE_TIME)
        .SetDelay(delay)
        .SetEase(qv::Ease::OutSine)
        .OnComplete([tint] { qv::Object::Destroy(tint); });
}
