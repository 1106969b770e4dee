#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace qv {

class Camera;

// The cameras that exist, in the order they woke, so finding the main camera looks at a few
// cameras instead of every object of every scene.
class CameraRegistry : public EngineSystem {
public:
    void Add(Camera* camera) { cameras_.push_back(camera); }
    void Remove(Camera* camera) { std::erase(cameras_, camera); }
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void OnFrame(FramePhase, const TimeState&) override {}

private:
    std::vector<Camera*> cameras_;
};

} // namespace qv
