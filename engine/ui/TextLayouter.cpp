/*
 * Builds a label's layout in stages. Build decodes the text and cuts it into paragraphs; each is
 * given its bidi data and a face per character, then split into segments that are packed into
 * lines. Positions stay logical while lines are being chosen, and BuildLine turns each chosen
 * range into visual order. Alignment comes last, since without a wrap width it needs the widest
 * line of all paragraphs.
 */
#include "engine/ui/TextLayouter.h"

#include <algorithm>

#include "engine/ui/FontChooser.h"
#include "engine/ui/Script.h"
#include "engine/ui/TextLibraries.h"
#include "engine/ui/Utf8.h"

namespace qv {

// Styles and faces are indexed by a character's logical place in the paragraph, so one index
// serves them and the bidi data alike.
struct TextLayouter::Paragraph {
    BidiParagraph bidi;
    std::vector<CharStyle> styles;
    std::vector<int> faces;
};

namespace {

bool IsSpace(char32_t c) { return c == U' ' || c == 0x3000; }

// Closing marks that must not start a line ("。", "、", "」").
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．！？：；」』）】〉》ー々ぁぃぅぇぉっゃゅょァィゥェォッャュョ!),.:;?";
    return kClosing.find(c) != std::u32string_view::npos;
}

bool BreaksAroundIt(char32_t c) {
    Script script = ScriptOf(c);
    return script == Script::Han || script == Script::Kana;
}

// Whether a line may break between characters `a` and `b` with no space between them.
bool MayBreakBetween(char32_t a, char32_t b) {
    // Tested first, so a closing mark stays with the character before it even when that one is
    // CJK.
    if (NoBreakBefore(b)) return false;
    return BreaksAroundIt(a) || BreaksAroundIt(b);
}

} // namespace

// Measuring and line building both skip these, so they add neither width nor glyphs. '\r' is among
// them because paragraphs are cut at '\n' only, which leaves it behind in text with "\r\n"
// endings.
bool IsInvisibleInText(char32_t c) {
    return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2069) || c == U'\r';
}

TextLayout TextLayouter::Build(std::string_view text, const TextSettings& settings) {
    CharStyle base{settings.color, settings.pixelSize};
    StyledText styled;
    if (settings.richText) {
        styled = RichTextParser::Parse(text, base);
    } else {
        styled.chars = DecodeUtf8(text);
        styled.styles.assign(styled.chars.size(), base);
    }
    // One character for one, so the styles still line up; a tab then breaks and measures as a
    // space.
    std::replace(styled.chars.begin(), styled.chars.end(), U'\t', U' ');

    TextLayout layout;
    FontChooser chooser(fonts_);
    size_t start = 0;
    // The test is <= so that an empty last paragraph still gets its line: "a\n" gives two lines
    // and an empty text gives one.
    while (start <= styled.chars.size()) {
        size_t end = styled.chars.find(U'\n', start);
        if (end == std::u32string::npos) end = styled.chars.size();
        std::u32string_view logical(styled.chars.data() + start, end - start);
        Paragraph paragraph{BidiParagraph(logical),
                            {styled.styles.begin() + static_cast<long>(start),
                             styled.styles.begin() + static_cast<long>(end)},
                            {}};
        paragraph.faces = chooser.Assign(logical, paragraph.bidi.shaped(), settings.language);
        LayOutParagraph(paragraph, settings, layout);
        start = end + 1;
    }
    PlaceLines(layout, settings);
    return layout;
}

// Packs segments greedily. With maxWidth 100, words of 60, 30 and 20 and spaces of 5, the first
// two take 60 + 5 + 30 = 95; the third would reach 120, so it starts a new line. A space counts
// only once another word follows it on the line, so trailing spaces neither force a break nor
// enter the line's range.
void TextLayouter::LayOutParagraph(const Paragraph& paragraph, const TextSettings& settings,
                                   TextLayout& layout) {
    std::vector<Segment> segments = Segments(paragraph);
    if (segments.empty()) {
        layout.lines.push_back(BuildLine(paragraph, 0, 0, settings.pixelSize));
        return;
    }
    size_t lineStart = segments.front().start;
    size_t lineEnd = lineStart;
    int width = 0;
    int pendingSpace = 0;
    bool lineHasWord = false;
    for (const Segment& segment : segments) {
        bool overflows = settings.maxWidth > 0 &&
                         width + pendingSpace + segment.wordWidth > settings.maxWidth;
        // Without a word on the line there is nothing to break after, so a word wider than
        // maxWidth is kept whole and sticks out.
        if (lineHasWord && overflows) {
            layout.lines.push_back(BuildLine(paragraph, lineStart, lineEnd, settings.pixelSize));
            lineStart = segment.start;
            width = 0;
            pendingSpace = 0;
        }
        width += pendingSpace + segment.wordWidth;
        pendingSpace = segment.spaceWidth;
        lineEnd = segment.wordEnd;
        lineHasWord = true;
    }
    layout.lines.push_back(BuildLine(paragraph, lineStart, lineEnd, settings.pixelSize));
}

// Pieces a line may break after: a word with its trailing spaces, or one CJK character.
std::vector<TextLayouter::Segment> TextLayouter::Segments(const Paragraph& paragraph) {
    const std::u32string& chars = paragraph.bidi.logical();
    std::vector<Segment> segments;
    size_t i = 0;
    while (i < chars.size()) {
        Segment segment;
        segment.start = i;
        // "ab 日本。" becomes "ab ", "日" and "本。". Each pass takes at least one character, a word's
        // or a space, so the outer loop ends.
        while (i < chars.size() && !IsSpace(chars[i])) {
            ++i;
            if (i < chars.size() && !IsSpace(chars[i]) && MayBreakBetween(chars[i - 1], chars[i]))
                break;
        }
        segment.wordEnd = i;
        while (i < chars.size() && IsSpace(chars[i])) ++i;
        segment.end = i;
        segment.wordWidth = MeasureRange(paragraph, segment.start, segment.wordEnd);
        segment.spaceWidth = MeasureRange(paragraph, segment.wordEnd, segment.end);
        segments.push_back(segment);
    }
    return segments;
}

// Measures in pieces of one face and size, since a font is opened for such a pair; colour does not
// matter here. The sum serves to choose breaks, while BuildLine measures its final runs itself.
int TextLayouter::MeasureRange(const Paragraph& paragraph, size_t start, size_t end) {
    int width = 0;
    std::u32string piece;
    size_t i = start;
    while (i < end) {
        int face = paragraph.faces[i];
        int size = paragraph.styles[i].size;
        piece.clear();
        while (i < end && paragraph.faces[i] == face && paragraph.styles[i].size == size) {
            char32_t c = paragraph.bidi.shaped()[i++];
            if (!IsInvisibleInText(c)) piece.push_back(c);
        }
        width += Measure(face, size, piece);
    }
    return width;
}

// A missing font or a failed measurement counts as width 0, so layout goes on and that text takes
// no room.
int TextLayouter::Measure(int face, int pixelSize, std::u32string_view text) {
    if (text.empty()) return 0;
    TTF_Font* font = fonts_.Font(face, pixelSize);
    if (!font) return 0;
    int width = 0;
    int height = 0;
    if (fonts_.ttf().SizeUTF8(font, EncodeUtf8(text).c_str(), &width, &height) != 0) return 0;
    return width;
}

TextLine TextLayouter::BuildLine(const Paragraph& paragraph, size_t start, size_t end,
                                 int basePixelSize) {
    TextLine line;
    const BidiParagraph& bidi = paragraph.bidi;
    std::vector<size_t> order = bidi.VisualOrder(start, end);
    for (size_t index : order) {
        char32_t drawn = bidi.DrawnChar(index);
        if (IsInvisibleInText(drawn)) continue;
        bool rightToLeft = bidi.IsRightToLeftAt(index);
        const CharStyle& style = paragraph.styles[index];
        int face = paragraph.faces[index];
        // Neighbours in visual order share a run only when face, whole style and direction agree,
        // so a change of colour alone starts a new one.
        bool continues = !line.runs.empty() && line.runs.back().face == face &&
                         line.runs.back().style == style && line.runs.back().rightToLeft == rightToLeft;
        if (!continues) line.runs.push_back(GlyphRun{{}, face, style, rightToLeft, 0, 0, 0, 0});
        line.runs.back().text.push_back(drawn);
    }

    int ascent = 0;
    int descent = 0;
    auto takeMetrics = [&](TTF_Font* font) {
        if (!font) return;
        const TtfFunctions& ttf = fonts_.ttf();
        ascent = std::max(ascent, ttf.FontAscent(font));
        descent = std::max(descent, ttf.FontLineSkip(font) - ttf.FontAscent(font));
    };
    // A line without runs borrows the sans face at the label's base size, so a blank line keeps
    // its height.
    if (line.runs.empty()) takeMetrics(fonts_.Font(fonts_.FaceOf(FontRole::Sans), basePixelSize));
    int x = 0;
    for (GlyphRun& run : line.runs) {
        run.x = x;
        run.width = Measure(run.face, run.style.size, run.text);
        x += run.width;
        TTF_Font* font = fonts_.Font(run.face, run.style.size);
        takeMetrics(font);
        if (font) run.height = fonts_.ttf().FontHeight(font);
    }
    line.width = x;
    line.baseline = ascent;
    line.height = ascent + descent;
    // A second pass, because the line's ascent is known only after all runs. With ascents of 20
    // and 12, the smaller run gets y = 8 and both stand on one baseline.
    for (GlyphRun& run : line.runs) {
        TTF_Font* font = fonts_.Font(run.face, run.style.size);
        run.y = font ? ascent - fonts_.ttf().FontAscent(font) : 0;
    }
    return line;
}

void TextLayouter::PlaceLines(TextLayout& layout, const TextSettings& settings) const {
    int widest = 0;
    for (const TextLine& line : layout.lines) widest = std::max(widest, line.width);
    layout.width = settings.maxWidth > 0 ? settings.maxWidth : widest;
    int y = 0;
    for (TextLine& line : layout.lines) {
        line.y = y;
        y += line.height;
        // Never negative, so a line wider than the layout starts at its left edge. In a width of
        // 100, a line of 60 leaves 40: x is 20 centred and 40 at the right.
        int room = std::max(0, layout.width - line.width);
        switch (settings.alignment) {
        case TextAlignment::Left: line.x = 0; break;
        case TextAlignment::Center: line.x = room / 2; break;
        case TextAlignment::Right: line.x = room; break;
        }
    }
    layout.height = y;
}

} // namespace qv
