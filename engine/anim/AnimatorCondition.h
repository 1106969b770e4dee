#pragma once

#include <string>

namespace qv {

// One test a transition makes of a parameter. If/IfNot read bools and triggers (a set
// trigger passes If); Greater, Less, Equals and NotEqual compare ints and floats with
// `threshold`.
struct AnimatorCondition {
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
    std::string parameter;
    Mode mode = Mode::If;
    double threshold = 0;
};

} // namespace qv
