#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace qv {

struct Sprite;

// A flip-book of sprite frames shown at `frameRate` frames a second, once or in a loop.
struct AnimationClip {
    std::string name;
    std::vector<const Sprite*> frames;
    float frameRate = 12;
    bool loop = true;
    std::vector<AnimationEvent> events; // in any order

    // Seconds for one pass; never zero, so a clip of no frames still has a time.
    float length() const;
    // The frame shown at a normalized time (which grows past 1 as a clip plays on): looping
    // clips wrap, others hold their last frame. None when the clip has no frames.
    const Sprite* FrameAt(double normalizedTime) const;
};

} // namespace qv
