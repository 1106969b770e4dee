#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/RichText.h"

namespace qv {

enum class TextAlignment { Left, Center, Right };

// What a label is laid out with. Sizes are pixels.
struct TextSettings {
    int pixelSize = 16;
    Color color = Color::white();
    int maxWidth = 0; // wrap lines to this width; 0 never wraps
    TextAlignment alignment = TextAlignment::Left;
    std::string language = "en"; // chooses the CJK face for Han characters
    bool richText = true;
    bool operator==(const TextSettings&) const = default;
};

// Characters of one face and style, in the order they are drawn from left to right (a
// right-to-left run is already reversed, and its Arabic already in presentation forms).
struct GlyphRun {
    std::u32string text;
    int face = 0;
    CharStyle style;
    bool rightToLeft = false;
    int x = 0; // from the line's left edge
    int y = 0; // top of the font's box, from the line's top
    int width = 0;
    int height = 0;
};

struct TextLine {
    std::vector<GlyphRun> runs; // left to right
    int x = 0;                  // left edge in the layout, after alignment
    int y = 0;
    int width = 0;
    int height = 0;
    int baseline = 0; // from the line's top
};

struct TextLayout {
    std::vector<TextLine> lines;
    int width = 0; // the wrap width when there is one, else the widest line
    int height = 0;
};

} // namespace qv
