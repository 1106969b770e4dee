#pragma once

namespace qv {

// The shape of a tween's progress over its duration.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// Overshoot for Back, amplitude for Elastic, flash count for the Flash family.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Evaluates eases. `period` is in seconds for Elastic (0 picks the default) and in [-1, 1]
// for the Flash family, where it fades the flashes in (negative) or out (positive).
class Easing {
public:
    // E(t) for t in [0, 1] of a tween lasting `duration` seconds. A zero duration gives 1.
    static float Evaluate(Ease ease, float t, float duration, float overshoot = kDefaultOvershoot,
                          float period = 0);
    // Whether E only ever grows, so a time on the eased timeline maps back to one moment.
    static bool IsMonotonic(Ease ease, float overshoot = kDefaultOvershoot, float period = 0);
    static const char* Name(Ease ease);
};

} // namespace qv
