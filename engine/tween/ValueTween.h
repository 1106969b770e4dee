#pragma once

#include <functional>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/tween/Tween.h"

namespace qv {

inline float InterpolateValue(float a, float b, float e) { return a + (b - a) * e; }
inline Vec3 InterpolateValue(Vec3 a, Vec3 b, float e) { return a + (b - a) * e; }
inline Color InterpolateValue(Color a, Color b, float e) { return Color::Lerp(a, b, e); }

// Moves a value from its start to an end through a getter and a setter. The start is read
// when the tween starts (after its delay) unless it was given at creation.
template <class T>
class ValueTween : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    // Picks the end actually used once the start is known (e.g. the short way round).
    using EndResolver = std::function<T(const T& start, const T& end)>;

    ValueTween(Getter getter, Setter setter, T end, double duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end),
          duration_(duration < 0 ? 0 : duration) {}

    void SetStart(T start) {
        start_ = start;
        hasStart_ = true;
    }
    void SetEndResolver(EndResolver resolver) { resolver_ = std::move(resolver); }
    // Writes the start value at once (the "from" form).
    void ShowStart() {
        if (TargetAlive() && setter_) setter_(start_);
    }

    double Duration() const override { return duration_; }
    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void CaptureStart() override {
        if (!TargetAlive()) return DieQuietly();
        if (!hasStart_ && getter_) start_ = getter_();
        if (resolver_) end_ = resolver_(start_, end_);
    }
    void PlaceAt(double position, bool) override {
        if (!TargetAlive()) return DieQuietly();
        float e = EasedFraction(position);
        if (setter_) setter_(e == 1.0f ? end_ : InterpolateValue(start_, end_, e));
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
    double duration_;
    bool hasStart_ = false;
    EndResolver resolver_;
};

} // namespace qv
