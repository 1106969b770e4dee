/*
 * Checks the rich text parser and the UTF-8 conversions against results written out by hand. Each
 * tag case pairs an input with the text that should remain and one style for each remaining
 * character. A tag the parser accepts vanishes and changes the styles after it; one it does not
 * accept stays in the text and is styled like its surroundings.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

namespace qv {
namespace {

constexpr Color kBase = Color::white();
constexpr Color kRed = Color::FromRgba8(255, 0, 0);
constexpr Color kGreen = Color::FromRgba8(0, 255, 0);
constexpr int kBaseSize = 16;

struct TagCase {
    const char* name;
    const char* input;
    const char* plain;
    // The expected style of every character of `plain`.
    std::vector<CharStyle> styles;
};

CharStyle S(Color color, int size = kBaseSize) { return {color, size}; }

std::vector<CharStyle> Repeat(CharStyle style, size_t count) { return std::vector<CharStyle>(count, style); }

std::vector<CharStyle> Join(std::initializer_list<std::vector<CharStyle>> parts) {
    std::vector<CharStyle> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

class RichTextCases : public ::testing::TestWithParam<TagCase> {};

// Styles are counted per decoded character, not per byte: the Arabic case has five letters of two
// bytes each and expects five styles. The sizes are asserted first because the loop indexes both
// lists.
TEST_P(RichTextCases, StripsTagsAndStylesEachCharacter) {
    const TagCase& c = GetParam();
    StyledText parsed = RichTextParser::Parse(c.input, S(kBase));
    EXPECT_EQ(EncodeUtf8(parsed.chars), c.plain);
    ASSERT_EQ(parsed.styles.size(), c.styles.size());
    for (size_t i = 0; i < c.styles.size(); ++i) {
        EXPECT_EQ(parsed.styles[i], c.styles[i]) << "character " << i;
    }
}

// Where a tag stays literal, its own characters need styles too: "<color=red>a</color>" is 11 + 1
// + 8 characters, hence 20 base styles. In the nested case each closing tag brings back the style
// from before its opening tag, so "d" returns from size 40 to green at size 20.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        TagCase{"Plain", "abc", "abc", Repeat(S(kBase), 3)},
        TagCase{"Color", "<color=#ff0000>ab</color>c", "abc",
                Join({Repeat(S(kRed), 2), Repeat(S(kBase), 1)})},
        TagCase{"ColorWithAlpha", "<color=#00ff0080>a</color>", "a",
                {S(Color::FromRgba8(0, 255, 0, 128))}},
        TagCase{"Size", "a<size=30>b</size>c", "abc",
                {S(kBase), S(kBase, 30), S(kBase)}},
        TagCase{"Nested", "<size=20>a<color=#00ff00>b<size=40>c</size>d</color>e</size>f", "abcdef",
                {S(kBase, 20), S(kGreen, 20), S(kGreen, 40), S(kGreen, 20), S(kBase, 20), S(kBase)}},
        TagCase{"LeftOpenRunsToTheEnd", "a<color=#ff0000>bc", "abc",
                {S(kBase), S(kRed), S(kRed)}},
        TagCase{"UnknownColorIsLiteral", "<color=red>a</color>", "<color=red>a</color>",
                Repeat(S(kBase), 20)},
        TagCase{"ShortHexIsLiteral", "<color=#ff000>a", "<color=#ff000>a", Repeat(S(kBase), 15)},
        TagCase{"BadSizeIsLiteral", "<size=big>a", "<size=big>a", Repeat(S(kBase), 11)},
        TagCase{"ZeroSizeIsLiteral", "<size=0>a", "<size=0>a", Repeat(S(kBase), 9)},
        TagCase{"UnterminatedIsLiteral", "<size=12 a", "<size=12 a", Repeat(S(kBase), 10)},
        TagCase{"CloseWithoutOpenIsLiteral", "a</size>", "a</size>", Repeat(S(kBase), 8)},
        TagCase{"UnknownTagIsLiteral", "<b>a</b>", "<b>a</b>", Repeat(S(kBase), 8)},
        TagCase{"LessThanInText", "1 < 2 <size=20>x</size>", "1 < 2 x",
                Join({Repeat(S(kBase), 6), {S(kBase, 20)}})},
        // </color> does not close the inner <size>, so it stays as text, still red and large.
        TagCase{"CrossedTagsKeepTheStrayCloser", "<color=#ff0000><size=20>x</color></size>y",
                "x</color>y", Join({Repeat(S(kRed, 20), 9), {S(kRed)}})},
        TagCase{"NonAsciiInside", "<color=#ff0000>مرحبا</color>", "مرحبا", Repeat(S(kRed), 5)}),
    [](const ::testing::TestParamInfo<TagCase>& info) { return info.param.name; });

// The bad inputs lack the hash, have five digits, hold a non-hex letter, have seven digits, or are
// empty.
TEST(RichTextParser, HexColorRejectsWhatIsNotHex) {
    Color out;
    EXPECT_TRUE(RichTextParser::ParseHexColor("#A0b1C2", out));
    EXPECT_EQ(out, Color::FromRgba8(0xA0, 0xB1, 0xC2));
    for (const char* bad : {"A0B1C2", "#A0B1C", "#A0B1CG", "#A0B1C2D", ""})
        EXPECT_FALSE(RichTextParser::ParseHexColor(bad, out)) << bad;
}

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
    std::string text = "aé中😀";
    EXPECT_EQ(DecodeUtf8(text), U"aé中😀");
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
    // The literal is split because "\xffb" would be read as one hex escape that swallows the b.
    EXPECT_EQ(DecodeUtf8("a\xff" "b"), U"a\uFFFDb");
    // These are the first two bytes of a three-byte character; each stranded byte becomes a
    // replacement character of its own.
    EXPECT_EQ(DecodeUtf8("\xe4\xb8"), U"\uFFFD\uFFFD");
}

} // namespace
} // namespace qv
