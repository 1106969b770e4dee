#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace qv {

// How one character of a label is drawn.
struct CharStyle {
    Color color;
    int size = 0; // pixels
    constexpr bool operator==(const CharStyle&) const = default;
};

// A label's characters with the style of each, tags removed.
struct StyledText {
    std::u32string chars;
    std::vector<CharStyle> styles; // one per character
};

// Reads the rich-text tags of a label: <color=#rrggbb> or <color=#rrggbbaa> ... </color> and
// <size=N> ... </size>, nested. A tag that does not parse, or a closing tag that does not
// close the innermost open tag of its kind, is kept as literal text; tags left open run to
// the end of the text.
class RichTextParser {
public:
    static StyledText Parse(std::string_view utf8, CharStyle base);

    // "#rrggbb" or "#rrggbbaa"; false when the text is neither.
    static bool ParseHexColor(std::string_view text, Color& out);
};

} // namespace qv
