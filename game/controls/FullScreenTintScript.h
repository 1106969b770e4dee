#pragma once

#include "engine/core/Component.h"

// A white sprite over the whole screen that fades in (and stays) or fades out (and goes).
// The level controller makes one from its `tint` template for the end of a won level and the
// start of the next.
class FullScreenTintScript : public qv::Component {
public:
    static constexpr float FADE_TIME = 2.0f;

    // From clear to white over 2 s (ease-in sine), starting after `delay` seconds.
    void fadeIn(float delay);
    // From white to clear over 2 s (ease-out sine) after `delay` seconds; then the tint's object
    // is destroyed.
    void fadeOut(float delay);
};
