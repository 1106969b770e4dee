/*
 * Builds the ready-made tweens. Each factory pairs a getter and setter with either an end value (a
 * ValueTween) or a series of waypoints for punches and shakes (a WaypointTween), checks the
 * duration, and hands the tween to the current TweenManager. The manager owns the result, and the
 * caller gets only a weak handle. Tweens on a transform capture it by reference and are bound to
 * its game object, which ends them once that object is destroyed.
 */
#include "engine/tween/Tweens.h"

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"
#include "engine/tween/WaypointTween.h"

namespace qv {

namespace {

float CheckedDuration(float duration) {
    // NaN fails the comparison, so it is replaced by 0 just like negative and infinite values.
    if (duration >= 0 && std::isfinite(duration)) return duration;
    Log::Warning("tween: a duration must be zero or more; using 0");
    return 0;
}

template <class T>
TweenHandle Register(std::shared_ptr<T> tween, const Object* target = nullptr) {
    // Left unbound without a target: such a tween runs until it ends or is killed, whatever
    // happens to the things its functions touch.
    if (target) tween->SetTarget(target);
    // The handle has to be made before the tween is moved into the manager, as the local pointer
    // is empty after that.
    TweenHandle handle(std::static_pointer_cast<Tween>(tween));
    TweenManager::Current().Add(std::move(tween));
    return handle;
}

template <class T>
TweenHandle MakeValue(std::function<T()> getter, std::function<void(T)> setter, T end,
                      float duration, const Object* target = nullptr) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end,
                                                 CheckedDuration(duration));
    return Register(std::move(tween), target);
}

float ShortestAngleTo(float from, float to) {
    // From 350 to 10 the difference is -340, whose remainder is 20, so the end becomes 370 and the
    // turn passes through 360 instead of going back. The result may lie outside 0 to 360 for that
    // reason.
    float delta = std::remainder(to - from, 360.0f); // in [-180, 180]
    return from + delta;
}

TweenHandle MakeRotation(Transform& transform, Vec3 end, float duration, RotateMode mode,
                         bool local) {
    // The functions hold a reference to the transform, so the binding to its game object below is
    // essential: Advance and PlaceInSequence test the target before they place anything.
    auto tween = std::make_shared<ValueTween<Vec3>>(
        [&transform, local] { return local ? transform.localEulerAngles() : transform.eulerAngles(); },
        [&transform, local](Vec3 e) {
            if (local) transform.SetLocalEulerAngles(e);
            else transform.SetEulerAngles(e);
        },
        end, CheckedDuration(duration));
    // Each axis is resolved by itself, against the start angles. Other modes keep the end as
    // given, which is what allows full turns: from 0 to 720, Shortest would give a remainder of 0
    // and no movement.
    if (mode == RotateMode::Shortest)
        tween->SetEndResolver([](const Vec3& from, const Vec3& to) {
            return Vec3{ShortestAngleTo(from.x, to.x), ShortestAngleTo(from.y, to.y),
                        ShortestAngleTo(from.z, to.z)};
        });
    return Register(std::move(tween), &transform.gameObject());
}

TweenHandle MakeWaypoints(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          WaypointPlan plan, WaypointTween::SegmentShape shape, bool snapping,
                          Transform& transform) {
    // Takes no duration, because the plan has been built from it already; callers must check it
    // before they make the plan.
    auto tween = std::make_shared<WaypointTween>(std::move(getter), std::move(setter),
                                                 std::move(plan), shape, snapping);
    return Register(std::move(tween), &transform.gameObject());
}

// How a punch or shake reads and writes one of a transform's local values.
using Vec3Access = std::pair<std::function<Vec3()>, std::function<void(Vec3)>>;

// These three capture the transform by reference, so the functions may only go into a tween bound
// to its game object.
Vec3Access LocalPositionOf(Transform& t) {
    return {[&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); }};
}
Vec3Access LocalEulerOf(Transform& t) {
    return {[&t] { return t.localEulerAngles(); }, [&t](Vec3 v) { t.SetLocalEulerAngles(v); }};
}
Vec3Access LocalScaleOf(Transform& t) {
    return {[&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); }};
}

TweenHandle MakePunch(Vec3Access access, Vec3 punch, float duration, int vibrato, float elasticity,
                      bool snapping, Transform& transform) {
    // Gives each segment between two waypoints its own OutQuad shape, where a shake moves
    // linearly.
    return MakeWaypoints(std::move(access.first), std::move(access.second),
                         WaypointPlan::Punch(punch, CheckedDuration(duration), vibrato, elasticity),
                         WaypointTween::SegmentShape::OutQuad, snapping, transform);
}

// `Strength` is a float (the same on every axis) or a Vec3 (per axis).
template <class Strength>
TweenHandle MakeShake(Vec3Access access, Strength strength, float duration, int vibrato,
                      float randomness, bool snapping, bool fadeOut, Transform& transform) {
    // The plan is requested when the tween is created, not when it starts, and is given the
    // engine's shared random generator. The template parameter lets the float and Vec3 strengths
    // choose the matching Shake overload.
    auto plan = WaypointPlan::Shake(strength, CheckedDuration(duration), vibrato, randomness,
                                    fadeOut, Random::generator());
    return MakeWaypoints(std::move(access.first), std::move(access.second), std::move(plan),
                         WaypointTween::SegmentShape::Linear, snapping, transform);
}

} // namespace

// No target is bound here. If the functions touch an object that can be destroyed, call SetTarget
// on the returned handle.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter,
                       float end, float duration) {
    return MakeValue<float>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::FromTo(std::function<void(float)> setter, float start, float end,
                           float duration) {
    // No getter is needed, as the start is given explicitly and the current value plays no part.
    auto tween = std::make_shared<ValueTween<float>>(nullptr, std::move(setter), end,
                                                     CheckedDuration(duration));
    tween->SetStart(start);
    return Register(std::move(tween));
}

TweenHandle Tweens::From(std::function<float()> getter, std::function<void(float)> setter,
                         float start, float duration) {
    // The current value is read now, at creation, and becomes the end: a value of 5 with a start
    // of 0 plays from 0 to 5. Later changes to the value don't move that end, and without a getter
    // it is 0.
    float end = getter ? getter() : 0;
    auto tween = std::make_shared<ValueTween<float>>(nullptr, std::move(setter), end,
                                                     CheckedDuration(duration));
    tween->SetStart(start);
    // Shown at creation, not at the first update, so the value doesn't wait at its old place
    // through a delay. SetStart has to come first so that there is a start to show.
    tween->ShowStart();
    return Register(std::move(tween));
}

TweenHandle Tweens::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 end,
                       float duration) {
    return MakeValue<Vec3>(std::move(getter), std::move(setter), end, duration);
}

TweenHandle Tweens::Move(Transform& transform, Vec3 end, float duration) {
    return MakeValue<Vec3>([&transform] { return transform.position(); },
                           [&transform](Vec3 p) { transform.SetPosition(p); }, end, duration,
                           &transform.gameObject());
}

TweenHandle Tweens::MoveLocal(Transform& transform, Vec3 end, float duration) {
    auto [get, set] = LocalPositionOf(transform);
    return MakeValue<Vec3>(get, set, end, duration, &transform.gameObject());
}

TweenHandle Tweens::Rotate(Transform& transform, Vec3 endEuler, float duration, RotateMode mode) {
    // The last argument picks the transform's world angles; RotateLocal passes true for the local
    // ones.
    return MakeRotation(transform, endEuler, duration, mode, false);
}

TweenHandle Tweens::RotateLocal(Transform& transform, Vec3 endEuler, float duration,
                                RotateMode mode) {
    return MakeRotation(transform, endEuler, duration, mode, true);
}

TweenHandle Tweens::ScaleTo(Transform& transform, Vec3 end, float duration) {
    auto [get, set] = LocalScaleOf(transform);
    return MakeValue<Vec3>(get, set, end, duration, &transform.gameObject());
}

TweenHandle Tweens::ScaleTo(Transform& transform, float end, float duration) {
    // One number scales all axes alike: 0.5 becomes (0.5, 0.5, 0.5).
    return ScaleTo(transform, Vec3{end, end, end}, duration);
}

TweenHandle Tweens::ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                            Color end, float duration, const Object* target) {
    // The target is optional; pass the object that the functions work on so the tween ends with
    // it.
    return MakeValue<Color>(std::move(getter), std::move(setter), end, duration, target);
}

TweenHandle Tweens::FadeTo(std::function<Color()> getter, std::function<void(Color)> setter,
                           float alpha, float duration, const Object* target) {
    // Only alpha moves: the other channels are read fresh at every step.
    auto readAlpha = [getter] { return getter ? getter().a : 0.0f; };
    // Reading the colour again for each write lets another tween change red, green or blue at the
    // same time without being overwritten by old values. With (1, 0.5, 0, 1) and an alpha of 0.5,
    // it writes (1, 0.5, 0, 0.5). If either function is missing, nothing is written.
    auto writeAlpha = [getter, setter](float a) {
        if (!getter || !setter) return;
        Color c = getter();
        c.a = a;
        setter(c);
    };
    return MakeValue<float>(readAlpha, writeAlpha, alpha, duration, target);
}

TweenHandle Tweens::PunchPosition(Transform& transform, Vec3 punch, float duration, int vibrato,
                                  float elasticity, bool snapping) {
    // Of the punches, only this one offers snapping; rotation and scale pass false.
    return MakePunch(LocalPositionOf(transform), punch, duration, vibrato, elasticity, snapping, transform);
}

TweenHandle Tweens::PunchRotation(Transform& transform, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    return MakePunch(LocalEulerOf(transform), punch, duration, vibrato, elasticity, false, transform);
}

TweenHandle Tweens::PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    return MakePunch(LocalScaleOf(transform), punch, duration, vibrato, elasticity, false, transform);
}

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, float strength,
                                  int vibrato, float randomness, bool snapping, bool fadeOut) {
    return MakeShake(LocalPositionOf(transform), strength, duration, vibrato, randomness, snapping,
                     fadeOut, transform);
}

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, Vec3 strength,
                                  int vibrato, float randomness, bool snapping, bool fadeOut) {
    // The Vec3 sets a strength per axis, so a 0 can be given for an axis of its own, while the
    // float overload uses one strength for all three.
    return MakeShake(LocalPositionOf(transform), strength, duration, vibrato, randomness, snapping,
                     fadeOut, transform);
}

TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, float strength,
                                  int vibrato, float randomness, bool fadeOut) {
    return MakeShake(LocalEulerOf(transform), strength, duration, vibrato, randomness, false,
                     fadeOut, transform);
}

TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, Vec3 strength,
                                  int vibrato, float randomness, bool fadeOut) {
    // Works on the local Euler angles, so the strengths are in the units of those angles, and
    // snapping is off.
    return MakeShake(LocalEulerOf(transform), strength, duration, vibrato, randomness, false,
                     fadeOut, transform);
}

SequenceHandle Tweens::NewSequence() {
    // Doesn't use Register, because the caller needs a SequenceHandle for the building calls.
    auto sequence = std::make_shared<Sequence>();
    SequenceHandle handle(sequence);
    // The sequence is handed over while still empty, so it has to be filled before its first
    // update, after which building is refused. If it is later put into another sequence, the
    // manager's sweep drops it from the top-level list.
    TweenManager::Current().Add(sequence);
    return handle;
}

} // namespace qv
