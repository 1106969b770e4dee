#include "engine/input/RepeatingButton.h"

#include <algorithm>

namespace qv {

namespace {
// Frame times summed in floats land a hair short of a round delay.
constexpr double kTimeEpsilon = 1e-5;
} // namespace

void RepeatingButton::Update(bool isHeld, float dt, const RepeatRate& rate) {
    pressed_ = isHeld && !held_;
    released_ = !isHeld && held_;
    held_ = isHeld;
    repeating_ = false;
    if (pressed_) {
        heldTime_ = 0;
        nextRepeatAt_ = rate.firstDelay;
        repeating_ = true;
        return;
    }
    if (!isHeld) return;
    heldTime_ += dt;
    if (heldTime_ + kTimeEpsilon < nextRepeatAt_) return;
    repeating_ = true;
    double interval = std::max(0.001, static_cast<double>(rate.interval));
    while (nextRepeatAt_ <= heldTime_ + kTimeEpsilon) nextRepeatAt_ += interval;
}

} // namespace qv
