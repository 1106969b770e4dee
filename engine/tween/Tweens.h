#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class Transform;

// How a rotation tween reads its end angles: the short way round on each axis, or exactly
// as given (so 360 spins once).
enum class RotateMode { Shortest, Full };

// Makes tweens. Each one is owned by the current engine's TweenManager and starts on its
// first update. Transform tweens and colour tweens on scene objects are bound to their object.
class Tweens {
public:
    // Float through a getter and setter: the start is read when the tween starts.
    static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter,
                          float end, float duration);
    // With a start fixed now.
    static TweenHandle FromTo(std::function<void(float)> setter, float start, float end,
                              float duration);
    // Takes the current value as the end and jumps to `start` at once.
    static TweenHandle From(std::function<float()> getter, std::function<void(float)> setter,
                            float start, float duration);
    static TweenHandle To(std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          Vec3 end, float duration);

    static TweenHandle Move(Transform& transform, Vec3 end, float duration);
    static TweenHandle MoveLocal(Transform& transform, Vec3 end, float duration);
    static TweenHandle Rotate(Transform& transform, Vec3 endEuler, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle RotateLocal(Transform& transform, Vec3 endEuler, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    static TweenHandle ScaleTo(Transform& transform, Vec3 end, float duration);
    static TweenHandle ScaleTo(Transform& transform, float end, float duration);

    // Colour and alpha through a getter and setter.
    static TweenHandle ColorTo(std::function<Color()> getter, std::function<void(Color)> setter,
                               Color end, float duration, const Object* target = nullptr);
    static TweenHandle FadeTo(std::function<Color()> getter, std::function<void(Color)> setter,
                              float alpha, float duration, const Object* target = nullptr);
    // Colour and alpha of anything with `Color color() const` and `void SetColor(Color)`.
    template <class T>
    static TweenHandle ColorTo(T& target, Color end, float duration) {
        return ColorTo([&target] { return target.color(); }, [&target](Color c) { target.SetColor(c); },
                       end, duration, AsObject(target));
    }
    template <class T>
    static TweenHandle Fade(T& target, float alpha, float duration) {
        return FadeTo([&target] { return target.color(); }, [&target](Color c) { target.SetColor(c); },
                      alpha, duration, AsObject(target));
    }

    // Punches on the local values: a kick towards `punch` that swings back and settles.
    static TweenHandle PunchPosition(Transform& transform, Vec3 punch, float duration,
                                     int vibrato = 10, float elasticity = 1, bool snapping = false);
    static TweenHandle PunchRotation(Transform& transform, Vec3 punch, float duration,
                                     int vibrato = 10, float elasticity = 1);
    static TweenHandle PunchScale(Transform& transform, Vec3 punch, float duration,
                                  int vibrato = 10, float elasticity = 1);
    // Shakes on the local values, with offsets drawn now from the engine's Random.
    static TweenHandle ShakePosition(Transform& transform, float duration, float strength = 1,
                                     int vibrato = 10, float randomness = 90,
                                     bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakePosition(Transform& transform, float duration, Vec3 strength,
                                     int vibrato = 10, float randomness = 90,
                                     bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, float strength = 90,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, Vec3 strength,
                                     int vibrato = 10, float randomness = 90, bool fadeOut = true);

    // An empty sequence (eased Linear unless set otherwise).
    static SequenceHandle NewSequence();

private:
    template <class T>
    static const Object* AsObject(const T& target) {
        if constexpr (std::is_base_of_v<Object, T>) return &target;
        else return nullptr;
    }
};

} // namespace qv
