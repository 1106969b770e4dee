/*
 * Tweens a cutoff and a fade value, writes each step into usedMaterial and copies that to the
 * screen transition through Write. TweenIn starts its tween directly and leaves the effect on when
 * it ends, so the screen stays covered until TweenOut is called. TweenOut only raises a flag,
 * which FixedUpdate turns into the fade.
 */
#include "game/controls/FullScreenTransition.h"

#include "engine/core/GameObject.h"
#include "engine/render/ScreenTransition.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr const char* kCutoff = "_Cutoff";
constexpr const char* kFade = "_Fade";
} // namespace

void FullScreenTransition::Awake() {
    transition_ = gameObject().GetComponent<qv::ScreenTransition>();
    if (transition_) TransitionMaterial = transition_->material();
    // Later writes go to this copy, so the values in TransitionMaterial stay as they were set.
    usedMaterial = TransitionMaterial;
    EnableEffect(false);
}

bool FullScreenTransition::effectEnabled() const { return transition_ && transition_->enabled(); }

void FullScreenTransition::EnableEffect(bool on) {
    if (transition_) transition_->SetEnabled(on);
}

void FullScreenTransition::Write() {
    if (transition_) transition_->material() = usedMaterial;
}

void FullScreenTransition::TweenIn(float delay, float duration) {
    cutoffMix = 0;
    usedMaterial.SetFloat(kCutoff, 0);
    // An earlier fade-out ends with the fade at 0, so it is set back to 1 before the wipe is
    // shown.
    usedMaterial.SetFloat(kFade, 1);
    Write();
    EnableEffect(true);
    qv::Tweens::To([this] { return cutoffMix; },
                   [this](float v) {
                       cutoffMix = v;
                       usedMaterial.SetFloat(kCutoff, v);
                       Write();
                   },
                   1.0f, duration)
        .SetDelay(delay)
        .SetEase(qv::Ease::InOutSine)
        .SetTarget(this);
}

void FullScreenTransition::TweenOut() { shouldFadeOut = true; }

void FullScreenTransition::FixedUpdate() {
    if (!shouldFadeOut) return;
    // Cleared before the tween starts, so several TweenOut calls between two fixed steps give one
    // fade.
    shouldFadeOut = false;
    EnableEffect(true);
    fadeMix = 1;
    cutoffMix = 1;
    qv::Tweens::To([this] { return fadeMix; },
                   [this](float v) {
                       fadeMix = v;
                       usedMaterial.SetFloat(kFade, v);
                       Write();
                   },
                   0.0f, FADE_OUT_TIME)
        .SetEase(qv::Ease::InCubic)
        .SetTarget(this)
        .OnComplete([this] { EnableEffect(false); });
}
