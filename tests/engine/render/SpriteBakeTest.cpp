#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteBake.h"
#include "tests/support/TempFolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Two atlases hold the same sprites: the same names, frames in the same order, each at the same
// place with the same pivot and scale, on pages of the same pixels.
void ExpectSameAtlas(const SpriteAtlas& a, const SpriteAtlas& b) {
    ASSERT_EQ(a.Names(), b.Names());
    for (const std::string& name : a.Names()) {
        const Sprite* x = a.Find(name);
        const Sprite* y = b.Find(name);
        ASSERT_TRUE(x && y) << name;
        EXPECT_EQ(x->rect, y->rect) << name;
        EXPECT_EQ(x->pivot.x, y->pivot.x) << name;
        EXPECT_EQ(x->pivot.y, y->pivot.y) << name;
        EXPECT_EQ(x->pixelsPerUnit, y->pixelsPerUnit) << name;
    }
    ASSERT_TRUE(a.image() && b.image());
    EXPECT_EQ(a.image()->width, b.image()->width);
    EXPECT_EQ(a.image()->height, b.image()->height);
    EXPECT_TRUE(a.image()->rgba == b.image()->rgba) << "the pages' pixels differ";
}

// The bake the build puts beside the programs is made from the game's sprites as they are now,
// and a start that reads it gets exactly the atlas the text pixel maps give.
TEST(SpriteBake, TheBuildsBakeIsCurrentAndGivesTheAtlasOfTheText) {
    Engine engine{EngineOptions{.logToStderr = false}};
    const std::string folder = QUORVANE_ASSETS "/sprites";
    PackedAtlas packed;
    ASSERT_TRUE(SpriteBake::Read(SpriteBake::DefaultPath(), folder, packed))
        << "no current bake at " << SpriteBake::DefaultPath();

    SpriteAtlas fromBake, fromText;
    ASSERT_TRUE(fromBake.AddPacked(std::move(packed)));
    std::vector<PixelMap> maps;
    ASSERT_TRUE(SpriteAtlas::ReadSources(folder, maps));
    std::vector<std::string> mapNames;
    for (const PixelMap& map : maps) mapNames.push_back(map.name);
    ASSERT_TRUE(fromText.AddPixelMaps(std::move(maps)));
    fromText.Bake();
    ExpectSameAtlas(fromBake, fromText);
    for (const std::string& name : mapNames) {
        std::vector<std::string> baked, text;
        for (const Sprite* frame : fromBake.FindFrames(name)) baked.push_back(frame->name);
        for (const Sprite* frame : fromText.FindFrames(name)) text.push_back(frame->name);
        EXPECT_EQ(baked, text) << "the frames of " << name;
    }

    SpriteAtlas loaded;
    ASSERT_TRUE(loaded.LoadFolder(folder));
    ExpectSameAtlas(loaded, fromText);
    for (const std::string& name : mapNames) {
        std::vector<std::string> start, text;
        for (const Sprite* frame : loaded.FindFrames(name)) start.push_back(frame->name);
        for (const Sprite* frame : fromText.FindFrames(name)) text.push_back(frame->name);
        EXPECT_EQ(start, text) << "the frames of " << name << " at a start";
    }
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Sets a file's time an hour back, as sources are when they were last changed long before a bake.
void AgeFile(const std::string& path) {
    fs::last_write_time(path, fs::last_write_time(path) - std::chrono::hours(1));
}

// A bake applies only to the very sources it was made from, whether their stamps settle it (a
// source older than the bake) or their contents must (a source changed just before it, or
// touched since).
TEST(SpriteBake, AppliesOnlyToTheSourcesItWasMadeFrom) {
    using Change = std::function<void(const test::TempFolder& sprites, const std::string& bake)>;
    const Change nothing = [](auto&, auto&) {};
    const Change pixel = [](auto& s, auto&) { WriteFile(s / "gem.px", "sprite gem\nsize 2 1\nframe\naa\n"); };
    const Change palette = [](auto& s, auto&) { WriteFile(s / "palette.pal", "a amber #e0a031\n"); };
    const Change touch = [](auto& s, auto&) { WriteFile(s / "gem.px", "sprite gem\nsize 2 1\nframe\na.\n"); };
    const Change added = [](auto& s, auto&) { WriteFile(s / "more/dot.px", "sprite dot\nsize 1 1\nframe\na\n"); };
    const Change renamed = [](auto& s, auto&) { fs::rename(s / "gem.px", s / "jewel.px"); };
    const Change cut = [](auto&, auto& bake) { fs::resize_file(bake, fs::file_size(bake) - 1); };
    const Change damaged = [](auto&, auto& bake) { WriteFile(bake, "QVSPRIT2 not a bake"); };
    const Change grown = [](auto&, auto& bake) { std::ofstream(bake, std::ios::binary | std::ios::app) << "x"; };
    struct Case {
        const char* change;
        bool aged; // the sources were last changed long before the bake
        Change make;
        bool applies;
    } cases[] = {
        {"nothing", false, nothing, true},
        {"nothing, old sources", true, nothing, true},
        {"a pixel", false, pixel, false},
        {"a pixel of an old source", true, pixel, false},
        {"the palette", false, palette, false},
        {"a source written again as it was", true, touch, true},
        {"a file added", true, added, false},
        {"a file renamed", true, renamed, false},
        {"the bake cut short", true, cut, false},
        {"the bake damaged", true, damaged, false},
        {"the bake with more after its pixels", true, grown, false},
    };
    for (const Case& c : cases) {
        test::TempFolder sprites("qv-sprites"), out("qv-bake");
        WriteFile(sprites / "palette.pal", "a amber #e0a030\n");
        WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na.\n");
        if (c.aged)
            for (const char* file : {"palette.pal", "gem.px"}) AgeFile(sprites / file);
        SpriteAtlas atlas;
        std::vector<PixelMap> maps;
        ASSERT_TRUE(SpriteAtlas::ReadSources(sprites.path(), maps));
        ASSERT_TRUE(atlas.AddPixelMaps(std::move(maps)));
        atlas.Bake();
        const std::string bake = out / "sprites.baked";
        std::string error;
        ASSERT_TRUE(SpriteBake::Write(bake, sprites.path(), atlas.Packed(), error)) << error;
        c.make(sprites, bake);
        PackedAtlas baked;
        EXPECT_EQ(SpriteBake::Read(bake, sprites.path(), baked), c.applies) << "changed: " << c.change;
        if (!c.applies) {
            EXPECT_TRUE(baked.maps.empty() && !baked.page) << "changed: " << c.change;
            continue;
        }
        SpriteAtlas read;
        ASSERT_TRUE(read.AddPacked(std::move(baked)));
        ExpectSameAtlas(read, atlas);
    }
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The page read from a bake lies where the file's pixels are, but it is the game's own: drawing
// on it never writes the bake, it keeps its pixels when the bake is replaced or removed, and a
// copy of it is a page apart.
TEST(SpriteBake, ThePageReadFromABakeIsTheGamesOwn) {
    test::TempFolder sprites("qv-sprites"), out("qv-bake");
    WriteFile(sprites / "palette.pal", "a amber #e0a030\n");
    WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na.\n");
    SpriteAtlas made;
    std::vector<PixelMap> maps;
    ASSERT_TRUE(SpriteAtlas::ReadSources(sprites.path(), maps));
    ASSERT_TRUE(made.AddPixelMaps(std::move(maps)));
    made.Bake();
    const std::string bake = out / "sprites.baked";
    std::string error;
    ASSERT_TRUE(SpriteBake::Write(bake, sprites.path(), made.Packed(), error)) << error;
    const std::string written = FileBytes(bake);

    PackedAtlas baked;
    ASSERT_TRUE(SpriteBake::Read(bake, sprites.path(), baked));
    Image& page = *baked.page;
    ASSERT_TRUE(page.rgba == made.image()->rgba);
    Image copy = page;
    page.SetPixel(0, 0, Color::FromRgba8(1, 2, 3, 4));
    EXPECT_EQ(FileBytes(bake), written) << "drawing on the page wrote the bake";
    EXPECT_TRUE(copy.rgba == made.image()->rgba) << "the copy changed with the page";

    // Replaced by a build (written beside and renamed over), then removed.
    ASSERT_TRUE(SpriteBake::Write(bake, sprites.path(), made.Packed(), error)) << error;
    fs::remove(bake);
    EXPECT_EQ(page.GetPixel(0, 0), Color::FromRgba8(1, 2, 3, 4));
    EXPECT_EQ(page.GetPixel(1, 0), made.image()->GetPixel(1, 0));
    EXPECT_TRUE(copy.rgba == made.image()->rgba);
}

// An installed game keeps the bake in its sprite folder, beside the sources it was made from.
TEST(SpriteBake, AStartFindsTheBakeInTheSpriteFolder) {
    Engine engine{EngineOptions{.logToStderr = false}};
    test::TempFolder sprites("qv-sprites");
    WriteFile(sprites / "palette.pal", "a amber #e0a030\n");
    WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na.\n");
    for (const char* file : {"palette.pal", "gem.px"}) AgeFile(sprites / file);
    SpriteAtlas made;
    std::vector<PixelMap> maps;
    ASSERT_TRUE(SpriteAtlas::ReadSources(sprites.path(), maps));
    ASSERT_TRUE(made.AddPixelMaps(std::move(maps)));
    made.Bake();
    std::string error;
    ASSERT_TRUE(SpriteBake::Write(sprites / "sprites.baked", sprites.path(), made.Packed(), error)) << error;
    EXPECT_EQ(SpriteBake::SourceFiles(sprites.path()).size(), 2u) << "the bake is not one of the sources";
    // The text is then broken behind the stamps' back (same size, same time): only a start that
    // takes the bake still has the gem.
    const auto time = fs::last_write_time(sprites / "gem.px");
    WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na?\n");
    fs::last_write_time(sprites / "gem.px", time);

    SpriteAtlas& atlas = engine.System<SpriteAtlas>();
    EXPECT_TRUE(atlas.LoadFolder(sprites.path()));
    EXPECT_NE(atlas.Find("gem"), nullptr);
}

// An atlas that already has sprites takes a bake's frames beside them and packs them together.
TEST(SpriteBake, ABakeAddedToSpritesOfTheAtlasIsPackedWithThem) {
    test::TempFolder sprites("qv-sprites");
    WriteFile(sprites / "palette.pal", "a amber #e0a030\nb blue #3050e0\n");
    WriteFile(sprites / "gem.px", "sprite gem\nsize 2 1\nframe\na.\nsprite blink\nsize 1 1\nframe\na\nframe\nb\n");
    std::vector<PixelMap> maps;
    ASSERT_TRUE(SpriteAtlas::ReadSources(sprites.path(), maps));
    SpriteAtlas made;
    ASSERT_TRUE(made.AddPixelMaps(maps));
    made.Bake();

    SpriteAtlas atlas;
    PixelMap dot;
    dot.name = "dot";
    dot.width = dot.height = 1;
    dot.frames.emplace_back(1, 1);
    dot.frames[0].SetPixel(0, 0, Color::white());
    ASSERT_TRUE(atlas.AddPixelMaps({dot}));
    atlas.Bake();
    const Sprite* before = atlas.Find("dot");
    ASSERT_TRUE(atlas.AddPacked(made.Packed()));
    EXPECT_EQ(atlas.Find("dot"), before) << "sprites found before stay valid";
    for (const char* name : {"dot", "gem", "blink_0", "blink_1"}) {
        const Sprite* sprite = atlas.Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->texture, atlas.image()) << name << " is on the new page";
    }
    const Sprite& blue = *atlas.FindFrames("blink")[1];
    EXPECT_EQ(blue.texture->GetPixel(blue.rect.x, blue.rect.y), Color::FromRgba8(0x30, 0x50, 0xe0));
    const Sprite& white = *atlas.Find("dot");
    EXPECT_EQ(white.texture->GetPixel(white.rect.x, white.rect.y), Color::white());
    EXPECT_FALSE(atlas.AddPacked(made.Packed())) << "a name defined twice is refused";

    // The same through a start's load of the folder with its bake in it.
    for (const char* file : {"palette.pal", "gem.px"}) AgeFile(sprites / file);
    std::string error;
    ASSERT_TRUE(SpriteBake::Write(sprites / "sprites.baked", sprites.path(), made.Packed(), error)) << error;
    Engine engine{EngineOptions{.logToStderr = false}};
    SpriteAtlas loaded;
    ASSERT_TRUE(loaded.AddPixelMaps({dot}));
    loaded.Bake();
    const Sprite* dotBefore = loaded.Find("dot");
    ASSERT_TRUE(loaded.LoadFolder(sprites.path()));
    EXPECT_EQ(loaded.Find("dot"), dotBefore) << "sprites found before stay valid";
    ASSERT_EQ(loaded.FindFrames("blink").size(), 2u);
    const Sprite& loadedBlue = *loaded.FindFrames("blink")[1];
    EXPECT_EQ(loadedBlue.texture, loaded.image());
    EXPECT_EQ(loadedBlue.texture->GetPixel(loadedBlue.rect.x, loadedBlue.rect.y), Color::FromRgba8(0x30, 0x50, 0xe0));
    EXPECT_FALSE(loaded.LoadFolder(sprites.path())) << "the folder's names are taken already";
}

} // namespace
} // namespace qv
