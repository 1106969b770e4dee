#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class GameObject;
}

// A decoration of the edge teleporters: it drifts forever along a closed path of points, each
// leg taking 18 to 36 s.
class TeleporterScript : public qv::Component {
public:
    std::vector<qv::Ref<qv::GameObject>> path;

    static constexpr float kLegTime = 18;
    static constexpr float kStartDelay = 0.75f;

    void Start() override;
};
