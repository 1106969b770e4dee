#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr float kMinimumLength = 1.0f / 1000.0f;
} // namespace

float AnimationClip::length() const {
    if (frames.empty() || frameRate <= 0) return kMinimumLength;
    return std::max(kMinimumLength, static_cast<float>(frames.size()) / frameRate);
}

const Sprite* AnimationClip::FrameAt(double normalizedTime) const {
    if (frames.empty()) return nullptr;
    double t = std::max(0.0, normalizedTime);
    if (loop) t -= std::floor(t);
    else t = std::min(t, 1.0);
    auto count = static_cast<double>(frames.size());
    // A hair of slack so a time that is a whole frame in exact arithmetic shows that frame.
    auto index = static_cast<size_t>(std::floor(t * count + 1e-6));
    return frames[std::min(index, frames.size() - 1)];
}

} // namespace qv
