/*
 * Builds one sequence per axis and returns both, so a caller can kill them together. Each axis has
 * its own tweens, which share the transform's scale.
 */
#include "game/controls/Squeeze.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

// A tween of one axis of the local scale, bound to the object.
qv::TweenHandle ScaleAxis(qv::Transform& t, int axis, float end, float duration) {
    qv::Transform* target = &t;
    auto get = [target, axis] {
        qv::Vec3 s = target->localScale();
        return axis == 0 ? s.x : s.y;
    };
    auto set = [target, axis](float v) {
        // Read afresh on each step, because the other axis may be moving too and a saved scale
        // would undo its progress.
        qv::Vec3 s = target->localScale();
        (axis == 0 ? s.x : s.y) = v;
        target->SetLocalScale(s);
    };
    return qv::Tweens::To(get, set, end, duration).SetTarget(&t.gameObject());
}

} // namespace

Squeeze::Handles Squeeze::Play(qv::Transform& target, float strength, float timeScale,
                               float startScaleX, float startScaleY) {
    // Strength 1 gives a peak of 1.2 times the start scale; strength 0 gives no bulge.
    const float bulge = 1 + 0.2f * strength;
    Handles h;
    h.horizontal = qv::Tweens::NewSequence();
    h.horizontal.SetTarget(&target.gameObject());
    h.horizontal.Append(ScaleAxis(target, 0, startScaleX * bulge, BULGE_TIME * timeScale)
                            .SetEase(qv::Ease::InOutQuad))
        .Append(ScaleAxis(target, 0, startScaleX, SETTLE_TIME * timeScale).SetEase(qv::Ease::OutElastic));

    h.vertical = qv::Tweens::NewSequence();
    h.vertical.SetTarget(&target.gameObject());
    // The wait is scaled like the tweens, so the vertical bulge begins as the horizontal one ends:
    // at 0.1 s for a timeScale of 2.
    h.vertical.AppendInterval(BULGE_TIME * timeScale)
        .Append(ScaleAxis(target, 1, startScaleY * bulge, BULGE_TIME * timeScale)
                    .SetEase(qv::Ease::InOutQuad))
        .Append(ScaleAxis(target, 1, startScaleY, SETTLE_TIME * timeScale).SetEase(qv::Ease::OutElastic));
    return h;
}
