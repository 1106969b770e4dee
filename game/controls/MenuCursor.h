#pragma once

#include "engine/core/Component.h"

// The highlight round the menu button that keys or a controller have selected. It lies over
// its parent button, `padding` interface units beyond each edge, and grows and shrinks with
// its transform's scale, so that a squeeze of the transform shows.
class MenuCursor : public qv::Component {
public:
    float padding = 5;

    void LateUpdate() override;
};
