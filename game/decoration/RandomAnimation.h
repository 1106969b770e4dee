#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

// Gives its animator one idle picked at random from `animations`, in place of the clip "Idle1",
// so that neighbouring pieces do not all idle alike.
class RandomAnimation : public qv::Component {
public:
    std::vector<std::shared_ptr<const qv::AnimationClip>> animations;

    void Start() override;
};
