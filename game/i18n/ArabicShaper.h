#pragma once

#include <string>
#include <string_view>

// Joins Arabic letters into their presentation forms for right-to-left display. The text stays
// in logical order: the label's layout reverses it when drawing. Other scripts pass unchanged.
class ArabicShaper {
public:
    static std::string Shape(std::string_view text);
};
