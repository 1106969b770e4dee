/*
 * Checks text layout at two levels. BidiParagraph is given bare UTF-32 strings and asked for
 * joined forms, drawing order and mirrored brackets, while TextLayouter is given UTF-8 text and
 * real fonts and asked for runs, faces, line breaks and alignment. The layout tests share a
 * fixture that builds a layout and reads a line back by joining its runs. Runs are kept left to
 * right as drawn, so expected Arabic strings are in visual order, the reverse of how they are
 * typed. Wrapping widths are measured from a first layout.
 */
#include <gtest/gtest.h>

#include "FontsFixture.h"
#include "engine/ui/BidiParagraph.h"
#include "engine/ui/TextLayouter.h"
#include "engine/ui/Utf8.h"

namespace qv {
namespace {

TEST(BidiParagraph, ShapesArabicIntoPresentationForms) {
    BidiParagraph paragraph(U"النهاية");
    // Shaping keeps the typed order, and reordering is a separate step. Alef joins only to the
    // letter before it, so after the final alef U+FE8E the next letter starts afresh in its
    // initial form U+FEF3.
    EXPECT_EQ(paragraph.shaped(), U"\uFE8D\uFEDF\uFEE8\uFEEC\uFE8E\uFEF3\uFE94");
    EXPECT_TRUE(paragraph.rightToLeft());
}

TEST(BidiParagraph, LamAlefBecomesOneLigature) {
    // Two characters go in and two come out, so an index into the shaped text still matches the
    // source index.
    BidiParagraph paragraph(U"لا");
    // The lam becomes the filler and the alef the ligature.
    EXPECT_EQ(paragraph.shaped(), U"\uFEFF\uFEFB");
}

TEST(BidiParagraph, LatinIsLeftAloneAndStaysInOrder) {
    BidiParagraph paragraph(U"Level 7");
    EXPECT_EQ(paragraph.shaped(), U"Level 7");
    EXPECT_FALSE(paragraph.rightToLeft());
    // VisualOrder gives source indices from left to right on the line, so left-to-right text
    // yields them unchanged.
    std::vector<size_t> expected{0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(paragraph.VisualOrder(0, 7), expected);
}

TEST(BidiParagraph, ArabicMarkStaysAfterItsLetterWhenReversed) {
    // ب with a fatha, then ت: drawn left to right as ت, ب, fatha.
    BidiParagraph paragraph(U"\u0628\u064E\u062A");
    // The indices are 0 for the letter, 1 for its mark and 2 for the last letter. A plain reversal
    // would give 2, 1, 0 and put the mark ahead of its letter.
    std::vector<size_t> expected{2, 0, 1};
    EXPECT_EQ(paragraph.VisualOrder(0, 3), expected);
}

TEST(BidiParagraph, MirrorsBracketsInRightToLeftText) {
    BidiParagraph paragraph(U"(مرحبا)");
    // DrawnChar takes a source index. The opening bracket at 0 is drawn at the right end of the
    // word, so it needs the other bracket's shape to still face inwards, and likewise the closing
    // one at 6.
    EXPECT_EQ(paragraph.DrawnChar(0), U')');
    EXPECT_EQ(paragraph.DrawnChar(6), U'(');
}

class TextLayoutTest : public test::FontsFixture {
protected:
    // Each call uses a new TextLayouter, so two layouts within a test share only the fonts.
    TextLayout Lay(std::string_view text, TextSettings settings = {}) {
        return TextLayouter(fonts()).Build(text, settings);
    }
    // Joins the runs in stored order, so the result reads as drawn from left to right and not as
    // typed.
    static std::u32string DrawnText(const TextLine& line) {
        std::u32string out;
        for (const GlyphRun& run : line.runs) out += run.text;
        return out;
    }
};

TEST_F(TextLayoutTest, MixedArabicDigitsAndLatinInVisualOrder) {
    TextLayout layout = Lay("العدد 42 في Level 7");
    ASSERT_EQ(layout.lines.size(), 1u);
    const TextLine& line = layout.lines[0];
    // The paragraph is right to left: the Latin phrase comes first from the left, then في,
    // the number (left to right inside), and العدد at the right end; Arabic in joined forms.
    std::u32string expected = U"Level 7 \uFEF2\uFED3 42 \uFEA9\uFEAA\uFECC\uFEDF\uFE8D";
    EXPECT_EQ(DrawnText(line), expected);

    ASSERT_GE(line.runs.size(), 3u);
    EXPECT_EQ(line.runs.front().text, U"Level 7");
    EXPECT_FALSE(line.runs.front().rightToLeft);
    EXPECT_TRUE(line.runs.back().rightToLeft);
    // The first character of this run is the space between the number and the word, so it is
    // skipped.
    EXPECT_EQ(line.runs.back().text.substr(1), U"\uFEA9\uFEAA\uFECC\uFEDF\uFE8D");
    // Starts false so that the test also fails when the number has been merged into a neighbouring
    // run and no run is exactly "42".
    bool numberIsItsOwnLeftToRightRun = false;
    for (const GlyphRun& run : line.runs)
        if (run.text == U"42") numberIsItsOwnLeftToRightRun = !run.rightToLeft;
    EXPECT_TRUE(numberIsItsOwnLeftToRightRun);
    // Runs must touch: each starts exactly where the one before it ends, without gap or overlap.
    for (size_t i = 1; i < line.runs.size(); ++i)
        EXPECT_EQ(line.runs[i].x, line.runs[i - 1].x + line.runs[i - 1].width);
}

TEST_F(TextLayoutTest, LatinInsideArabicKeepsItsOwnOrder) {
    // The Arabic comes first, which makes the paragraph right to left and puts the Latin word at
    // the left end. Reversing the whole line letter by letter would give "cba".
    TextLayout layout = Lay("مرحبا abc");
    std::u32string drawn = DrawnText(layout.lines.at(0));
    EXPECT_EQ(drawn.substr(0, 3), U"abc");
}

// One text to lay out and the font family expected for the run that holds the probe character.
struct FaceCase {
    const char* text;
    // Settles the Han face when the text gives no hint: the same two characters get the SC face
    // under "en" and the TC face under "zh_TW".
    const char* language;
    char32_t probe; // a character whose run is checked
    const char* family;
};

class FaceChoice : public TextLayoutTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceChoice, RunGetsTheFaceOfItsScript) {
    const FaceCase& c = GetParam();
    TextSettings settings;
    settings.language = c.language;
    TextLayout layout = Lay(c.text, settings);
    // Stays null if no run holds the probe, and the assertion below then ends the test before the
    // pointer is used.
    const GlyphRun* found = nullptr;
    for (const GlyphRun& run : layout.lines.at(0).runs)
        if (run.text.find(c.probe) != std::u32string::npos) found = &run;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(fonts().face(found->face).family, c.family);
}

// Some texts appear twice with different probes to show that one paragraph is split by script, as
// with "Hi" and the Devanagari word. The character 世 becomes Japanese through the language or
// through kana beside it, and Korean through Hangul beside it, even when the language is "en".
INSTANTIATE_TEST_SUITE_P(
    Scripts, FaceChoice,
    ::testing::Values(FaceCase{"Hello", "en", U'H', "Noto Sans"},
                      FaceCase{"Привет", "en", U'П', "Noto Sans"},
                      FaceCase{"Hi नमस्ते", "en", U'न', "Noto Sans Devanagari"},
                      FaceCase{"Hi नमस्ते", "en", U'H', "Noto Sans"},
                      FaceCase{"你好", "en", U'你', "Noto Sans CJK SC"},
                      FaceCase{"你好", "zh_TW", U'你', "Noto Sans CJK TC"},
                      FaceCase{"世界", "ja", U'世', "Noto Sans CJK JP"},
                      // Kana in the paragraph make its Han characters Japanese.
                      FaceCase{"世界です", "en", U'世', "Noto Sans CJK JP"},
                      FaceCase{"안녕 世界", "en", U'世', "Noto Sans CJK KR"},
                      FaceCase{"Go 안녕", "en", U'안', "Noto Sans CJK KR"}));

TEST_F(TextLayoutTest, ArabicRunUsesTheArabicFace) {
    TextLayout layout = Lay("abc مرحبا");
    // Latin comes first here, so the paragraph is left to right and the Arabic is the last run.
    const GlyphRun& arabic = layout.lines.at(0).runs.back();
    EXPECT_TRUE(arabic.rightToLeft);
    EXPECT_EQ(fonts().face(arabic.face).family, "Noto Sans Arabic");
}

TEST_F(TextLayoutTest, FallsBackToAFaceThatHasTheGlyph) {
    // No role face has the knight or Hebrew: fontconfig must find one that does.
    for (char32_t probe : {U'\u265E', U'\u05E9'}) {
        std::string text = "Go " + EncodeUtf8(std::u32string(1, probe));
        TextLayout layout = Lay(text);
        const GlyphRun* found = nullptr;
        for (const GlyphRun& run : layout.lines.at(0).runs)
            if (run.text.find(probe) != std::u32string::npos) found = &run;
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(fonts().Covers(found->face, probe)) << fonts().face(found->face).family;
        // An id above the last role shows that the face is not one of the role faces.
        EXPECT_GE(found->face, static_cast<int>(FontRole::ChineseTraditional) + 1);
        // The fallback covers only the run that needs it, and "Go" keeps its usual face.
        EXPECT_EQ(fonts().face(layout.lines[0].runs.front().face).family, "Noto Sans");
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    TextSettings settings;
    // Just wide enough for the first two words, with 2 to spare, so the third word has to wrap.
    settings.maxWidth = Lay("alpha beta").lines[0].width + 2;
    TextLayout layout = Lay("alpha beta gamma delta epsilon", settings);
    ASSERT_GE(layout.lines.size(), 3u);
    // With a maximum set, the layout reports that width and not the width of its longest line.
    EXPECT_EQ(layout.width, settings.maxWidth);
    for (const TextLine& line : layout.lines) {
        EXPECT_LE(line.width, settings.maxWidth);
        std::u32string drawn = DrawnText(line);
        // The space at which a line breaks is drawn on neither of the two lines.
        EXPECT_NE(drawn.front(), U' ');
        EXPECT_NE(drawn.back(), U' ');
    }
    EXPECT_EQ(DrawnText(layout.lines[0]), U"alpha beta");
    for (size_t i = 1; i < layout.lines.size(); ++i)
        EXPECT_EQ(layout.lines[i].y, layout.lines[i - 1].y + layout.lines[i - 1].height);
}

TEST_F(TextLayoutTest, WrapsChineseBetweenCharactersButNotBeforeClosingMarks) {
    TextSettings settings;
    // Room for three characters but not for a fourth, so the nine characters below need at least
    // three lines.
    settings.maxWidth = Lay("你好世").lines[0].width + 1;
    TextLayout layout = Lay("你好世界。你好世界", settings);
    ASSERT_GE(layout.lines.size(), 3u);
    for (const TextLine& line : layout.lines) EXPECT_NE(DrawnText(line).front(), U'。');
    EXPECT_EQ(DrawnText(layout.lines[0]), U"你好世");
}

TEST_F(TextLayoutTest, NewlineStartsAParagraphAndEmptyLinesKeepHeight) {
    TextLayout layout = Lay("a\n\nb");
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_TRUE(layout.lines[1].runs.empty());
    EXPECT_GT(layout.lines[1].height, 0);
}

TEST_F(TextLayoutTest, AlignsEachLineInTheWidth) {
    for (TextAlignment alignment : {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right}) {
        TextSettings settings;
        settings.maxWidth = 300;
        settings.alignment = alignment;
        TextLayout layout = Lay("short", settings);
        const TextLine& line = layout.lines.at(0);
        int room = 300 - line.width;
        int expected = alignment == TextAlignment::Left ? 0
                       : alignment == TextAlignment::Center ? room / 2 : room;
        EXPECT_EQ(line.x, expected) << static_cast<int>(alignment);
    }
}

TEST_F(TextLayoutTest, SizeTagMakesTheRunAndTheLineTaller) {
    TextLayout small = Lay("ab");
    TextLayout mixed = Lay("a<size=40>b</size>");
    ASSERT_EQ(mixed.lines.at(0).runs.size(), 2u);
    EXPECT_EQ(mixed.lines[0].runs[1].style.size, 40);
    EXPECT_GT(mixed.lines[0].height, small.lines[0].height);
    // Runs of different sizes share a baseline.
    const GlyphRun& big = mixed.lines[0].runs[1];
    const GlyphRun& little = mixed.lines[0].runs[0];
    // The taller run starts at the top of the line, and the smaller one is moved down until the
    // baselines meet.
    EXPECT_EQ(big.y, 0);
    EXPECT_GT(little.y, 0);
}

} // namespace
} // namespace qv
