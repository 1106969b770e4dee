#pragma once

#include <string>

namespace qv {

// A call made when a clip's playback passes `normalizedTime` (0 at the first frame, 1 at the
// end of the clip): the operation `function` of every component on the animator's object
// that defines it, with `intParameter` when the operation takes an argument.
struct AnimationEvent {
    float normalizedTime = 0;
    std::string function;
    // Passed to an operation defined with an argument (Component::DefineIntOperation); an
    // operation without one ignores it.
    int intParameter = 0;
};

} // namespace qv
