#include "game/level/WarpZoneDoneAnimScript.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweens.h"

namespace {

// Every tween of the badge carries it, so that a new run stops the last one.
constexpr const char* kTweenId = "WarpZoneDone";

// A move of the local y that ignores the game's time scale, as every move of the badge does.
qv::TweenHandle MoveLocalY(qv::Transform& t, float y, float duration, qv::Ease ease) {
    return qv::Tweens::To([&t] { return t.localPosition().y; },
                          [&t](float v) {
                              qv::Vec3 p = t.localPosition();
                              p.y = v;
                              t.SetLocalPosition(p);
                          },
                          y, duration)
        .SetEase(ease)
        .SetIgnoreTimeScale()
        .SetId(kTweenId);
}

// The badge's growth follows the game's time scale.
void ScaleTo(qv::Transform& t, float scale, float duration, qv::Ease ease) {
    qv::Tweens::ScaleTo(t, qv::Vec3{scale, scale, scale}, duration).SetEase(ease).SetId(kTweenId);
}

} // namespace

void WarpZoneDoneAnimScript::Do() {
    StopAllRoutines();
    qv::TweenManager::Current().Kill(kTweenId);
    StartRoutine(Run());
}

qv::Routine WarpZoneDoneAnimScript::Run() {
    qv::Transform& t = transform();
    auto done = [](const qv::TweenHandle& move) { return qv::WaitUntil{[move] { return !move.IsActive(); }}; };

    t.SetLocalScale({0, 0, 0});
    t.SetPosition({0, 0, 0});
    co_await done(MoveLocalY(t, 0, 0.3f, qv::Ease::InCubic).SetTarget(&gameObject()));

    ScaleTo(t, 2, 0.25f, qv::Ease::OutCubic);
    co_await done(MoveLocalY(t, 0.5f, 0.25f, qv::Ease::OutCubic).SetTarget(&gameObject()));

    ScaleTo(t, 2.2f, 1.5f, qv::Ease::InOutCubic);
    co_await done(MoveLocalY(t, 0.6f, 1.5f, qv::Ease::InOutCubic).SetTarget(&gameObject()));

    co_await done(MoveLocalY(t, 0.7f, 0.15f, qv::Ease::OutCubic).SetTarget(&gameObject()));

    ScaleTo(t, 0, 0.6f, qv::Ease::InCubic);
    co_await done(MoveLocalY(t, -4.2f, 0.5f, qv::Ease::InCubic).SetTarget(&gameObject()));

    gameObject().SetActive(false);
}
