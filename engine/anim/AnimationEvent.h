#pragma once

#include <string>

namespace qv {

// A call made when a clip's playback passes `normalizedTime` (0 at the first frame, 1 at the
// end of the clip): the operation `function` of every component on the animator's object
// that defines it.
struct AnimationEvent {
    float normalizedTime = 0;
    std::string function;
};

} // namespace qv
