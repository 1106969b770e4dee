#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}

// Lays copies of the ground picture on its object round it until they cover the main camera's
// whole view, so a screen of another shape than the picture (a phone held upright, a very wide
// window) shows ground everywhere instead of flat bands. Copies are mirrored in turn so that
// their edges meet seamlessly, and follow the picture when the level changes it.
class GroundFill : public qv::Component {
public:
    std::vector<qv::Ref<qv::GameObject>> copies;

    void LateUpdate() override;

private:
    int columns_ = 0, rows_ = 0; // copies laid to each side of the picture
};
