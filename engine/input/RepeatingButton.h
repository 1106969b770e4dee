#pragma once

#include "engine/input/RepeatRate.h"

namespace qv {

// One digital input sampled once a frame: held, pressed or released this frame, and the
// repeat ticks of RepeatRate while held. A frame longer than the interval gives one tick.
class RepeatingButton {
public:
    void Update(bool isHeld, float dt, const RepeatRate& rate);
    void Reset() { *this = RepeatingButton(); }

    bool held() const { return held_; }
    bool pressed() const { return pressed_; }
    bool released() const { return released_; }
    bool repeating() const { return repeating_; }
    // Seconds of holding until the next repeat tick; negative when not held.
    double secondsToNextRepeat() const { return held_ ? nextRepeatAt_ - heldTime_ : -1; }

private:
    bool held_ = false;
    bool pressed_ = false;
    bool released_ = false;
    bool repeating_ = false;
    double heldTime_ = 0;
    double nextRepeatAt_ = 0;
};

} // namespace qv
