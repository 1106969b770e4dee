#pragma once

namespace qv {
class Transform;
}

// The squash and stretch used on buttons, towers and lids: the object widens by 20 % of
// `strength`, then grows taller by as much 0.05 s later, each springing back elastically.
// `timeScale` stretches every step; the start scale is the scale it springs back to.
class Squeeze {
public:
    static constexpr float WIDEN_TIME = 0.05f;
    static constexpr float SETTLE_TIME = 0.6f;

    static void Play(qv::Transform& target, float strength, float timeScale, float startScaleX,
                     float startScaleY);
};
