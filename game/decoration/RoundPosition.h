#pragma once

#include "engine/core/Component.h"

// Keeps its object on a grid of `ile` steps per world unit (x and y), after everything else
// has moved it this frame, so that pixel art never rests between pixels.
class RoundPosition : public qv::Component {
public:
    float ile = 1;

    // To the nearest step, halves to the even one (2.5 -> 2, 3.5 -> 4).
    static float Snap(float value, float steps);

    void LateUpdate() override;
};
