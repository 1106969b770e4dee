#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/BidiParagraph.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

namespace qv {

// Turns a label's text into lines of glyph runs: rich-text tags, paragraphs at '\n', bidi
// levels and Arabic shaping per paragraph, a font per character, greedy wrapping at spaces
// and between CJK characters, visual order per line, then alignment.
class TextLayouter {
public:
    explicit TextLayouter(FontLibrary& fonts) : fonts_(fonts) {}

    TextLayout Build(std::string_view text, const TextSettings& settings);

private:
    struct Paragraph;
    struct Segment {
        size_t start = 0;
        size_t wordEnd = 0; // the segment's trailing spaces start here
        size_t end = 0;
        int wordWidth = 0;
        int spaceWidth = 0;
    };

    void LayOutParagraph(const Paragraph& paragraph, const TextSettings& settings,
                         TextLayout& layout);
    std::vector<Segment> Segments(const Paragraph& paragraph);
    TextLine BuildLine(const Paragraph& paragraph, size_t start, size_t end, int basePixelSize);
    int MeasureRange(const Paragraph& paragraph, size_t start, size_t end);
    int Measure(int face, int pixelSize, std::u32string_view text);
    void PlaceLines(TextLayout& layout, const TextSettings& settings) const;

    FontLibrary& fonts_;
};

// Characters that take no room and no glyph (bidi marks, the ligature filler).
bool IsInvisibleInText(char32_t c);

} // namespace qv
