#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteBake.h"
#include "tests/support/TempFolder.h"

namespace qv {
namespace {

void ExpectSameMaps(const std::vector<PixelMap>& a, const std::vector<PixelMap>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].width, b[i].width);
        EXPECT_EQ(a[i].height, b[i].height);
        EXPECT_EQ(a[i].pivot.x, b[i].pivot.x);
        EXPECT_EQ(a[i].pivot.y, b[i].pivot.y);
        EXPECT_EQ(a[i].pixelsPerUnit, b[i].pixelsPerUnit);
        ASSERT_EQ(a[i].frames.size(), b[i].frames.size()) << a[i].name;
        for (size_t f = 0; f < a[i].frames.size(); ++f) EXPECT_EQ(a[i].frames[f].rgba, b[i].frames[f].rgba) << a[i].name;
    }
}

// The bake the build puts beside the programs is made from the game's sprites as they are now,
// and holds exactly what the text pixel maps give.
TEST(SpriteBake, TheBuildsBakeIsCurrentAndMatchesTheText) {
    Engine engine{EngineOptions{.logToStderr = false}};
    const std::string folder = QUORVANE_ASSETS "/sprites";
    std::vector<PixelMap> baked, text;
    ASSERT_TRUE(SpriteBake::Read(SpriteBake::DefaultPath(),
                                 SpriteBake::Fingerprint(folder, SpriteBake::SourceFiles(folder)), baked))
        << "no current bake at " << SpriteBake::DefaultPath();
    ASSERT_TRUE(SpriteAtlas::ReadSources(folder, text));
    ExpectSameMaps(baked, text);
}

void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A bake applies only to the very sources it was made from.
TEST(SpriteBake, AppliesOnlyToTheSourcesItWasMadeFrom) {
    Engine engine{EngineOptions{.logToStderr = false}};
    struct Case {
        const char* change;
        std::function<void(const test::TempFolder& sprites, const std::string& bake)> make;
        bool applies;
    } cases[] = {
        {"nothing", [](auto&, auto&) {}, true},
        {"a pixel", [](auto& s, auto&) { WriteFile(s / "gem.px", "sprite gem\nsize 2 1\nframe\naa\n"); }, false},
        {"the palette", [](auto& s, auto&) { WriteFile(s / "palette.pal", "a amber #e0a031\n"); }, false},
        {"a file added", [](auto& s, auto&) { WriteFile(s / "more/dot.px", "sprite dot\nsize 1 1\nframe\na\n"); }, false},
        {"a file renamed", [](auto& s, auto&) { std::filesystem::rename(s / "gem.px", s / "jewel.px"); }, false},
        {"the bake cut short", [](auto&, auto& bake) { std::filesystem::resize_file(bake, 40); }, false},
        {"the bake damaged", [](auto&, auto& bake) { WriteFile(bake, "QVSPRIT1 not a bake"); }, false},
    };
    for (const Case& c : cases) {
        test::TempFolder sprites("qv-sprites"), out("qv-bake");
        WriteFile(sprites / "palette.pal", "a amber #e0a030\n");
        WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na.\n");
        std::vector<PixelMap> maps;
        ASSERT_TRUE(SpriteAtlas::ReadSources(sprites.path(), maps));
        const std::string bake = out / "sprites.baked";
        std::string error;
        ASSERT_TRUE(SpriteBake::Write(bake, SpriteBake::Fingerprint(sprites.path(), SpriteBake::SourceFiles(sprites.path())),
                                      maps, error))
            << error;
        c.make(sprites, bake);
        std::vector<PixelMap> baked;
        uint64_t now = SpriteBake::Fingerprint(sprites.path(), SpriteBake::SourceFiles(sprites.path()));
        EXPECT_EQ(SpriteBake::Read(bake, now, baked), c.applies) << "changed: " << c.change;
        if (c.applies) ExpectSameMaps(baked, maps);
        else EXPECT_TRUE(baked.empty()) << "changed: " << c.change;
    }
}

} // namespace
} // namespace qv
