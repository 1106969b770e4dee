/*
 * Switches the parts of one goal icon on and off and animates the moment its goal is met. SetNeed
 * resets the icon to a single house picture, SetDone shows the check mark and starts the flash,
 * and SetUnDone hides both again.
 */
#include "game/level/HouseGoalScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace {

void Show(const qv::Ref<qv::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

// Up to 1.2 at once and back to 1 over 0.4 s.
qv::TweenHandle Pop(qv::GameObject& o) {
    qv::Transform& t = o.transform();
    // The cubic ease starts slowly, so the enlarged size lingers before it shrinks.
    return qv::Tweens::NewSequence()
        .Append(qv::Tweens::ScaleTo(t, 1.2f, 0.01f))
        .Append(qv::Tweens::ScaleTo(t, 1.0f, 0.4f).SetEase(qv::Ease::InCubic))
        .SetTarget(&o);
}

} // namespace

void HouseGoalScript::SetNeed(int which) {
    // Everything is hidden first, so an icon used for an earlier goal keeps neither its check mark
    // nor its old picture.
    Show(whiteOverlay, false);
    Show(successSprite, false);
    Show(house1Sprite, false);
    Show(house2Sprite, false);
    Show(house3Sprite, false);
    if (which == 1) Show(house1Sprite, true);
    if (which == 2) Show(house2Sprite, true);
    if (which == 3) Show(house3Sprite, true);
}

void HouseGoalScript::SetDone() {
    Show(successSprite, true);
    Show(whiteOverlay, true);
    // Tweens of an earlier call may still be running and would pull at the same alpha and scale as
    // the new ones.
    overlayFade_.Kill();
    overlayScale_.Kill();
    successScale_.Kill();
    if (whiteOverlay) {
        if (auto* image = whiteOverlay->GetComponent<qv::UiImage>()) {
            // A flash: white at once, held for 0.1 s, then fading out over 0.4 s.
            overlayFade_ = qv::Tweens::NewSequence()
                               .Append(qv::Tweens::Fade(*image, 1, 0.01f))
                               .Append(qv::Tweens::Fade(*image, 1, 0.1f))
                               .Append(qv::Tweens::Fade(*image, 0, 0.4f).SetEase(qv::Ease::InCubic))
                               .SetTarget(whiteOverlay.get());
        }
        overlayScale_ = Pop(*whiteOverlay);
    }
    if (successSprite) successScale_ = Pop(*successSprite);
}

void HouseGoalScript::SetUnDone() {
    Show(successSprite, false);
    Show(whiteOverlay, false);
}
