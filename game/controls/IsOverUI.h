#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

// Tells whether the pointer is over interface elements that take rays.
class IsOverUI : public qv::Component {
public:
    // How many interface elements lie under the pointer now.
    int getOverCount() const;
    // The same for any screen point.
    static int OverCountAt(qv::Vec2 screenPoint);
};
