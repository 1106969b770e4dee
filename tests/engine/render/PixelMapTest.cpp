/*
 * Follows pixel sprites from their text form to the baked atlas, and checks that the game's own
 * sprite folder loads. A Palette maps single characters to colours, PixelMapParser uses it to turn
 * rows of characters into frames, and SpriteAtlas takes the finished maps and, once baked, hands
 * out sprites with a texture and a silhouette. The tests keep to that order: palette, parser,
 * AddPixelMaps, Bake, Find. Refused input must give an error and leave no partial result.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Palette.h"
#include "engine/render/PixelMap.h"
#include "engine/render/SpriteAtlas.h"

namespace qv {
namespace {

// Each line holds a one-character key, a name and a colour. Six hex digits give an opaque colour;
// a fourth pair is the alpha, so ghost is white at 0x80. A # starts a comment at the beginning of
// a line but a colour in the last column.
const char* kPalette = R"(# key name colour
a amber #e0a030
b deep_blue #1a2a6c
g ghost #ffffff80
)";

class PixelMapTest : public ::testing::Test {
protected:
    PixelMapTest() {
        // With no sinks left, messages logged for input that is broken on purpose are not written
        // anywhere.
        engine.log.ClearSinks();
        // EXPECT rather than ASSERT, because ASSERT returns from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(palette.Parse(kPalette, "palette.pal"));
    }
    Engine engine{EngineOptions{.logToStderr = false}};
    Palette palette;
};

TEST_F(PixelMapTest, ReadsSpritesFramesPivotAndPixelsPerUnit) {
    const char* text = R"(# two sprites in one sheet
sprite gem
size 3 2
pivot 0.5 0
ppu 10
frame
.a.
bgb

sprite blink
size 2 1
frame
ab
frame
ba
)";
    std::vector<PixelMap> maps;
    PixelMapParser parser(palette);
    ASSERT_TRUE(parser.Parse(text, "gems.px", maps)) << parser.lastError();
    ASSERT_EQ(maps.size(), 2u);
    const PixelMap& gem = maps[0];
    EXPECT_EQ(gem.name, "gem");
    EXPECT_EQ(gem.width, 3);
    EXPECT_EQ(gem.height, 2);
    EXPECT_EQ(gem.pivot, Vec2(0.5f, 0));
    EXPECT_EQ(gem.pixelsPerUnit, 10);
    ASSERT_EQ(gem.frames.size(), 1u);
    EXPECT_EQ(gem.frames[0].GetPixel(0, 0).a, 0) << "'.' is transparent";
    // Row 0 is the first line of the frame, so y runs downwards: (1, 0) is the a of ".a." and (1,
    // 1) the g of "bgb".
    EXPECT_EQ(gem.frames[0].GetPixel(1, 0), Color::FromRgba8(0xe0, 0xa0, 0x30));
    EXPECT_EQ(gem.frames[0].GetPixel(1, 1), Color::FromRgba8(0xff, 0xff, 0xff, 0x80));
    EXPECT_EQ(maps[1].pivot, Vec2(0.5f, 0.5f)) << "the default pivot is the centre";
    EXPECT_EQ(maps[1].pixelsPerUnit, 20) << "the default is the game's 20 pixels a unit";
    ASSERT_EQ(maps[1].frames.size(), 2u);
    // The second frame is "ba", so its first pixel is deep_blue; a parser that repeated the first
    // frame would give amber.
    EXPECT_EQ(maps[1].frames[1].GetPixel(0, 0), Color::FromRgba8(0x1a, 0x2a, 0x6c));
}

TEST_F(PixelMapTest, RefusesBrokenFilesNamingFileAndLine) {
    struct Case {
        const char* text;
        const char* expected; // start of the error message
    };
    const Case cases[] = {
        {"size 2 2\n", "bad.px:1: 'size' before any"},
        {"sprite x\nframe\n", "bad.px:2: 'frame' before 'size"},
        {"sprite x\nsize 2 1\nframe\naa\nsprite x\n", "bad.px:5: the sprite 'x' is defined twice"},
        {"sprite x\nsize 2 2\nframe\naa\na\n", "bad.px:5: the row is 1 characters wide, not 2"},
        {"sprite x\nsize 2 2\nframe\naa\n", "bad.px:4: the frame ends after 1 of 2 rows"},
        {"sprite x\nsize 2 1\nframe\naz\n", "bad.px:4: 'z' (column 2) is not in the palette"},
        {"sprite x\nsize 0 4\n", "bad.px:2: the size must be"},
        {"sprite x\nsize two 2\n", "bad.px:2: expected 'size WIDTH HEIGHT'"},
        {"sprite x\nsize 1 1\npivot 2 0\n", "bad.px:3: the pivot must lie within"},
        {"sprite x\nsize 1 1\nppu 0\n", "bad.px:3: ppu must be above 0"},
        {"sprite x\nsize 1 1\ncolour a\n", "bad.px:3: unknown line 'colour'"},
        {"\n\nsprite lonely\nsize 1 1\n", "bad.px:3: the sprite 'lonely' has no frame"},
    };
    for (const Case& c : cases) {
        std::vector<PixelMap> maps;
        PixelMapParser parser(palette);
        EXPECT_FALSE(parser.Parse(c.text, "bad.px", maps)) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the expected text.
        EXPECT_EQ(parser.lastError().rfind(c.expected, 0), 0u)
            << "got: " << parser.lastError() << "\nwanted: " << c.expected;
        EXPECT_TRUE(maps.empty()) << "a refused file adds nothing";
    }
}

TEST_F(PixelMapTest, PaletteRefusesBadLines) {
    // In order: a key of two characters, the key '.', which already means transparent, a colour of
    // five digits, a missing colour, a key used twice and a name used twice.
    const char* cases[] = {"ab amber #ffffff", ". clear #000000", "a amber #fffff",
                           "a amber\n", "a one #ffffff\na two #000000",
                           "a same #ffffff\nb same #000000"};
    for (const char* text : cases) {
        Palette other;
        EXPECT_FALSE(other.Parse(text, "p.pal")) << text;
    }
}

TEST_F(PixelMapTest, AtlasBakesFramesAndSilhouettes) {
    std::vector<PixelMap> maps;
    PixelMapParser parser(palette);
    ASSERT_TRUE(parser.Parse("sprite blink\nsize 2 1\nframe\nag\nframe\n.b\n"
                             "sprite dot\nsize 1 1\nppu 5\nframe\nb\n",
                             "s.px", maps));
    SpriteAtlas& atlas = engine.System<SpriteAtlas>();
    ASSERT_TRUE(atlas.AddPixelMaps(maps));
    atlas.Bake();
    EXPECT_EQ(atlas.Find("blink"), nullptr) << "frames are named NAME_i";
    auto frames = atlas.FindFrames("blink");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], atlas.Find("blink_0"));
    EXPECT_EQ(frames[1], atlas.Find("blink_1"));
    // With a single frame the sprite keeps its plain name, without an index.
    const Sprite* dot = atlas.Find("dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->pixelsPerUnit, 5);
    // One pixel at 5 pixels a unit is 1 / 5 = 0.2 units wide.
    EXPECT_EQ(dot->worldSize(), Vec2(0.2f, 0.2f));

    const Sprite& first = *frames[0];
    // Sprites share a texture, so a pixel is found by adding its offset to the corner of rect. The
    // silhouette is read at the same coordinates and therefore has to keep the texture's layout.
    Color amber = first.texture->GetPixel(first.rect.x, first.rect.y);
    EXPECT_EQ(amber, Color::FromRgba8(0xe0, 0xa0, 0x30));
    EXPECT_EQ(first.Silhouette()->GetPixel(first.rect.x, first.rect.y), Color::white());
    Color ghost = first.Silhouette()->GetPixel(first.rect.x + 1, first.rect.y);
    EXPECT_EQ(ghost, Color::FromRgba8(255, 255, 255, 0x80)) << "the silhouette keeps the alpha";
    const Sprite& second = *frames[1];
    // The second frame starts with '.', and a transparent pixel has to stay transparent in the
    // silhouette.
    EXPECT_EQ(second.Silhouette()->GetPixel(second.rect.x, second.rect.y).a, 0);

    // A second bake keeps the same Sprite objects, so renderers holding them stay valid.
    atlas.Bake();
    EXPECT_EQ(atlas.Find("dot"), dot);
    EXPECT_FALSE(atlas.AddPixelMaps(maps)) << "a name defined twice is refused";
}

TEST(GameSprites, EveryShippedPixelMapLoads) {
    Engine engine{EngineOptions{.logToStderr = false}};
    engine.log.ClearSinks();
    // Added after ClearSinks, which would remove it, and before LoadFolder, so that it catches the
    // loading errors. The log owns the sink, so this pointer is good only while the engine lives.
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    SpriteAtlas& atlas = engine.System<SpriteAtlas>();
    // The path is made by joining adjacent string literals, so QUORVANE_ASSETS has to be defined
    // as a literal.
    EXPECT_TRUE(atlas.LoadFolder(QUORVANE_ASSETS "/sprites"))
        << (log->lines.empty() ? "" : log->lines.front().text);
    // Makes sure that something was loaded, so that a folder without sprites can't pass.
    EXPECT_GT(atlas.size(), 0u);
}

} // namespace
} // namespace qv
