#pragma once

#include "engine/core/Component.h"

// A cloud that drifts slowly to the right across the board and comes back in from the left at
// a new height and speed once it has passed the right edge.
class CloudMove : public qv::Component {
public:
    static constexpr float MIN_SPEED = 0.04f, MAX_SPEED = 0.16f;
    static constexpr float RIGHT_EDGE = 3.25f;
    static constexpr float MAX_Y = 2.8f;

    float speed = 0.2f;

    void Start() override;
    void Update() override;
};
