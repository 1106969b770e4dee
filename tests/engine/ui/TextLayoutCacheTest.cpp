/*
 * Checks that the layout cache rebuilds only when its text or settings differ from the last call,
 * and that its image carries the text's colour. Update returns true for a rebuild and false when
 * the earlier result still holds; rebuildCount and the image's revision confirm it from outside.
 */
#include "engine/ui/TextLayoutCache.h"

#include <gtest/gtest.h>

#include "FontsFixture.h"

namespace qv {
namespace {

class TextLayoutCacheTest : public test::FontsFixture {
protected:
    TextLayoutCache cache;
    TextSettings settings;
};

TEST_F(TextLayoutCacheTest, RebuildsOnlyWhenSomethingChanged) {
    EXPECT_TRUE(cache.Update(fonts(), "Score 10", settings));
    uint64_t id = cache.image()->id;
    uint64_t revision = cache.image()->revision;
    EXPECT_FALSE(cache.Update(fonts(), "Score 10", settings));
    EXPECT_EQ(cache.rebuildCount(), 1);

    struct Change {
        const char* what;
        std::function<void(std::string&, TextSettings&)> apply;
    };
    std::string text = "Score 10";
    std::vector<Change> changes{
        {"text", [](std::string& t, TextSettings&) { t = "Score 11"; }},
        {"size", [](std::string&, TextSettings& s) { s.pixelSize = 24; }},
        {"width", [](std::string&, TextSettings& s) { s.maxWidth = 50; }},
        {"alignment", [](std::string&, TextSettings& s) { s.alignment = TextAlignment::Right; }},
        {"colour", [](std::string&, TextSettings& s) { s.color = Color::black(); }},
    };
    int expected = 1;
    // Changes pile up: text and settings carry over, so each round differs from the one before in
    // a single input. The repeated Update must then find nothing new. Five changes take the count
    // from 1 to 6.
    for (const Change& change : changes) {
        change.apply(text, settings);
        EXPECT_TRUE(cache.Update(fonts(), text, settings)) << change.what;
        EXPECT_EQ(cache.rebuildCount(), ++expected) << change.what;
        EXPECT_FALSE(cache.Update(fonts(), text, settings)) << change.what;
    }
    // The inputs are the same as in the last call, so only the request can cause this rebuild.
    cache.RequestRebuild();
    EXPECT_TRUE(cache.Update(fonts(), text, settings));
    // The image keeps its identity and announces new pixels by its revision.
    EXPECT_EQ(cache.image()->id, id);
    EXPECT_GT(cache.image()->revision, revision);
}

TEST_F(TextLayoutCacheTest, ImageHasTheTextColourWhereGlyphsAreOpaque) {
    settings.pixelSize = 32;
    cache.Update(fonts(), "<color=#ff0000>H</color>", settings);
    const Image& image = *cache.image();
    EXPECT_EQ(image.width, cache.layout().width);
    EXPECT_EQ(image.height, cache.layout().height);
    int opaque = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            Color c = image.GetPixel(x, y);
            // Glyph edges are partly transparent, so only nearly opaque pixels are held to the
            // exact colour.
            if (c.a > 0.99f) {
                ++opaque;
                EXPECT_EQ(Color(c.r, c.g, c.b), Color::FromRgba8(255, 0, 0));
            }
        }
    // Without a minimum, an empty image would pass the colour check untested.
    EXPECT_GT(opaque, 20);
}

} // namespace
} // namespace qv
