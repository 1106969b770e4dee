/*
 * Turns marked-up UTF-8 into characters and a parallel list of styles. Parse makes one pass over
 * the decoded text, holding the current style and a stack of open tags, each with the style to
 * return to. The helpers only judge whether a tag's body is well formed; whatever they refuse goes
 * out as ordinary characters, so no input makes parsing fail.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <optional>

#include "engine/ui/Utf8.h"

namespace qv {

namespace {

enum class TagKind { Color, Size };

struct OpenTag {
    TagKind kind;
    CharStyle previous;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The number must fill the whole text and lie in 1 to 512, so "12px", an empty text and a value
// too large for int are all refused.
std::optional<int> ParseSize(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0 || value > 512)
        return std::nullopt;
    return value;
}

// Applies an opening tag's body ("color=#ff0000") to `style`; false when it is not one.
bool ApplyOpening(std::u32string_view body, CharStyle& style, TagKind& kind) {
    // `style` and `kind` are written only after the value has parsed, so a refused tag leaves both
    // as they were.
    std::string ascii = EncodeUtf8(body);
    std::string_view text = ascii;
    if (text.starts_with("color=")) {
        Color color;
        if (!RichTextParser::ParseHexColor(text.substr(6), color)) return false;
        style.color = color;
        kind = TagKind::Color;
        return true;
    }
    if (text.starts_with("size=")) {
        auto size = ParseSize(text.substr(5));
        if (!size) return false;
        style.size = *size;
        kind = TagKind::Size;
        return true;
    }
    return false;
}

std::optional<TagKind> ClosingKind(std::u32string_view body) {
    if (body == U"/color") return TagKind::Color;
    if (body == U"/size") return TagKind::Size;
    return std::nullopt;
}

// The innermost open tag of `kind`, or -1.
int FindInnermost(const std::vector<OpenTag>& open, TagKind kind) {
    for (int i = static_cast<int>(open.size()) - 1; i >= 0; --i)
        if (open[static_cast<size_t>(i)].kind == kind) return i;
    return -1;
}

} // namespace

bool RichTextParser::ParseHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    int channels[4] = {0, 0, 0, 255};
    // Two digits make a channel: "#ff8000" gives 15 * 16 + 15 = 255, then 128 and 0. With only
    // three pairs the alpha stays at 255.
    for (size_t c = 0; c < (text.size() - 1) / 2; ++c) {
        int high = HexDigit(text[1 + c * 2]);
        int low = HexDigit(text[2 + c * 2]);
        if (high < 0 || low < 0) return false;
        channels[c] = high * 16 + low;
    }
    out = Color::FromRgba8(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]),
                           static_cast<uint8_t>(channels[2]), static_cast<uint8_t>(channels[3]));
    return true;
}

StyledText RichTextParser::Parse(std::string_view utf8, CharStyle base) {
    std::u32string input = DecodeUtf8(utf8);
    StyledText out;
    out.chars.reserve(input.size());
    out.styles.reserve(input.size());
    std::vector<OpenTag> open;
    CharStyle style = base;
    auto emit = [&](char32_t c) {
        out.chars.push_back(c);
        out.styles.push_back(style);
    };
    size_t i = 0;
    while (i < input.size()) {
        size_t close = input[i] == U'<' ? input.find(U'>', i + 1) : std::u32string::npos;
        size_t nextOpen = input.find(U'<', i + 1);
        // A '<' with no '>' after it, or with another '<' coming first, starts no tag. In "a <
        // <size=20>b" the first '<' is kept as text and the second still opens a tag.
        if (close == std::u32string::npos || (nextOpen != std::u32string::npos && nextOpen < close)) {
            emit(input[i++]);
            continue;
        }
        std::u32string_view body(input.data() + i + 1, close - i - 1);
        if (auto kind = ClosingKind(body)) {
            int index = FindInnermost(open, *kind);
            // Only the tag on top of the stack can be closed. In
            // "<color=#ff0000><size=20>x</color>" the color is at index 0 but the top is 1, so
            // "</color>" stays as text and both styles run on.
            if (index < 0 || index != static_cast<int>(open.size()) - 1) {
                emit(input[i++]);
                continue;
            }
            style = open.back().previous;
            open.pop_back();
            i = close + 1;
            continue;
        }
        // Works on a copy, which takes over color or size alone and inherits the other from the
        // enclosing tags.
        CharStyle next = style;
        TagKind kind{};
        if (!ApplyOpening(body, next, kind)) {
            emit(input[i++]);
            continue;
        }
        // The outer style must be pushed before it is replaced, since the closing tag restores it
        // from here.
        open.push_back({kind, style});
        style = next;
        i = close + 1;
    }
    return out;
}

} // namespace qv
