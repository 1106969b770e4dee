#pragma once

#include "engine/tween/SequenceHandle.h"

namespace qv {
class Transform;
}

// The squash and stretch used on buttons, towers and lids: the object widens by 20 % of
// `strength` in 0.05 s and springs back in 0.6 s; 0.05 s after it started widening it grows
// taller by as much and springs back the same way. `timeScale` stretches every step; the start
// scale is what each axis springs back to. The two sequences are bound to the object.
class Squeeze {
public:
    static constexpr float BULGE_TIME = 0.05f;
    static constexpr float SETTLE_TIME = 0.6f;

    struct Handles {
        qv::SequenceHandle horizontal;
        qv::SequenceHandle vertical;
        void Kill() const {
            horizontal.Kill();
            vertical.Kill();
        }
    };

    static Handles Play(qv::Transform& target, float strength, float timeScale, float startScaleX,
                        float startScaleY);
};
