/*
 * Tweens `mix` and recomputes the image colour from the one saved in Start, so repeated flashes do
 * not drift towards white.
 */
#include "game/controls/SliderFillScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

void SliderFillScript::Start() {
    if (!imageScript) imageScript = gameObject().GetComponent<qv::UiImage>();
    // Taken once; a colour set elsewhere later is overwritten by the next flash.
    if (imageScript) ownColor_ = imageScript->color();
}

void SliderFillScript::Apply() {
    if (!imageScript) return;
    const qv::Color& c = ownColor_;
    // With `mix` at 0.6, a channel of 0.5 becomes 0.8; alpha is kept.
    imageScript->SetColor({c.r + (1 - c.r) * mix, c.g + (1 - c.g) * mix, c.b + (1 - c.b) * mix, c.a});
}

void SliderFillScript::FlashSlider() {
    auto set = [this](float v) {
        mix = v;
        Apply();
    };
    auto get = [this] { return mix; };
    qv::Tweens::NewSequence()
        .Append(qv::Tweens::To(get, set, 0.6f, 0.08f).SetEase(qv::Ease::OutSine))
        .Append(qv::Tweens::To(get, set, 0.0f, 0.72f).SetEase(qv::Ease::InSine))
        .SetTarget(this);
}
