// Sprites scaled once and kept must look exactly as when SDL scales them at every draw.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "RenderTestScene.h"
#include "engine/render/NearestScale.h"
#include "engine/render/SdlDrawer.h"
#include "engine/render/SdlScaledTextureCache.h"
#include "engine/render/WindowBackend.h"

namespace qv {
namespace {

// Every pixel different, alpha included, so a pixel taken from a wrong place shows.
Image Numbered(int width, int height) {
    Image image(width, height);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>((i * 37 + i / 7) & 0xff);
    return image;
}

// SDL's own nearest-neighbour scaling of `source` to width x height.
Image SdlScaled(const Image& image, PixelRect source, int width, int height) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect rect{source.x, source.y, source.width, source.height};
    SDL_BlitScaled(from, &rect, to, nullptr);
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * width * 4], static_cast<uint8_t*>(to->pixels) + y * to->pitch,
                    static_cast<size_t>(width) * 4);
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
    return out;
}

Image Crop(const Image& image, PixelRect window) {
    Image out(window.width, window.height);
    for (int y = 0; y < window.height; ++y)
        std::memcpy(&out.rgba[static_cast<size_t>(y) * window.width * 4],
                    &image.rgba[(static_cast<size_t>(window.y + y) * image.width + window.x) * 4],
                    static_cast<size_t>(window.width) * 4);
    return out;
}

TEST(NearestScale, TakesThePixelsSdlTakesWholeAndInAWindow) {
    const Image atlas = Numbered(40, 30);
    struct Case {
        PixelRect source;
        int width, height;
        PixelRect window;
    } cases[] = {
        {{3, 2, 24, 24}, 144, 144, {}},           // a tile at six times its size
        {{0, 0, 40, 30}, 1920, 1020, {320, 170, 1280, 680}}, // a background larger than the screen
        {{5, 5, 7, 3}, 100, 9, {13, 1, 50, 7}},    // scaled by uneven factors
        {{1, 1, 17, 5}, 8, 2, {}},                 // shrunk
        {{0, 0, 1, 1}, 33, 57, {32, 56, 1, 1}},    // one pixel, one corner kept
    };
    for (const Case& c : cases) {
        Image whole = SdlScaled(atlas, c.source, c.width, c.height);
        PixelRect window = c.window.width > 0 ? c.window : PixelRect{0, 0, c.width, c.height};
        Image ours = ScaleNearest(atlas, c.source, c.width, c.height, c.window);
        ASSERT_EQ(ours.width, window.width);
        ASSERT_EQ(ours.height, window.height);
        EXPECT_EQ(ours.rgba, Crop(whole, window).rgba)
            << c.source.width << "x" << c.source.height << " to " << c.width << "x" << c.height;
    }
}

// Whether every written pixel is opaque decides whether a picture may be copied without blending:
// a see-through pixel counts only where the written window or a shrink's sampling reaches it.
TEST(NearestScale, SaysOpaqueOnlyWhenEveryWrittenPixelIs) {
    Image image(8, 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = 255;
    image.rgba[(1 * 8 + 6) * 4 + 3] = 128; // one half see-through pixel at (6, 1)
    struct Case {
        PixelRect source;
        int width, height;
        PixelRect window;
        bool opaque;
    } cases[] = {
        {{0, 0, 8, 4}, 32, 16, {}, false},             // the whole picture, four times its size
        {{0, 0, 8, 4}, 32, 16, {0, 0, 24, 16}, true},  // a window that stops short of it
        {{0, 0, 8, 4}, 32, 16, {24, 4, 4, 4}, false},  // a window of only that pixel
        {{0, 2, 8, 2}, 16, 4, {}, true},               // a source without it
        {{0, 0, 8, 4}, 4, 2, {}, true},                // shrunk: the sampling steps over it
        {{0, 0, 8, 4}, 8, 4, {}, false},               // the same size
    };
    for (const Case& c : cases) {
        PixelRect window = c.window.width > 0 ? c.window : PixelRect{0, 0, c.width, c.height};
        for (PixelOrder order : {PixelOrder::Rgba, PixelOrder::Argb32}) {
            std::vector<uint32_t> out(static_cast<size_t>(window.width * window.height));
            EXPECT_EQ(ScaleNearestInto(image, c.source, c.width, c.height, c.window, out.data(), window.width, order),
                      c.opaque)
                << c.source.y << "+" << c.source.height << " to " << c.width << "x" << c.height << " window "
                << window.x << "," << window.y << " argb " << (order == PixelOrder::Argb32);
        }
    }
}

// The same scene drawn by an offscreen renderer that scales at each draw and by one that scales
// once: the pictures must agree pixel for pixel.
struct TwoWays {
    Image Draw(SdlDrawer::Scaling scaling) {
        auto backend = OffscreenBackend::Create(width, height, scaling);
        OffscreenBackend& target = *backend;
        scene.render().SetBackend(std::move(backend));
        scene.render().RenderFrame();
        return target.ReadPixels();
    }
    void ExpectSame() {
        Image eachDraw = Draw(SdlDrawer::Scaling::EachDraw);
        Image once = Draw(SdlDrawer::Scaling::ScaleOnce);
        ASSERT_EQ(eachDraw.rgba.size(), once.rgba.size());
        size_t differing = 0;
        for (size_t i = 0; i < once.rgba.size(); i += 4)
            if (std::memcmp(&once.rgba[i], &eachDraw.rgba[i], 4) != 0) ++differing;
        EXPECT_EQ(differing, 0u) << "of " << once.rgba.size() / 4 << " pixels";
    }

    test::RenderTestScene scene;
    int width = 200, height = 90; // letterboxed: 160 x 90 from x = 20
};

TEST(ScaledOnceDrawing, LooksAsScalingAtEachDraw) {
    enum class Change { None, Turned, Flipped, Flashed, Tinted };
    struct Case {
        const char* sprite;
        Vec3 position;
        float scale;
        Change change = Change::None;
    } cases[] = {
        // Cut by the picture's left edge (into the letterbox) part-way through a scaled pixel.
        {"level_btn", {-8.5f, 3.2f, 0}, 1.7f},
        {"warp_level_btn", {-8.5f, 1.2f, 0}, 1.7f},
        {"board_toggle_rocks_rise_0", {-8.5f, -0.6f, 0}, 1.7f},
        // Past the screen's own left edge, starting half a pixel into it.
        {"house", {-10.45f, -2.5f, 0}, 2.1f},
        {"menu_btn", {-7.2f, -3.6f, 0}, 1.5f, Change::Turned},
        {"tower", {-4.0f, 1.0f, 0}, 2.3f, Change::Flipped},
        {"energy_crystal_0", {-1.0f, -2.0f, 0}, 2.5f, Change::Flashed},
        {"trophy", {2.0f, 2.5f, 0}, 1.9f, Change::Tinted},
        {"ground_tile", {8.3f, -1.5f, 0}, 2.7f}, // past the picture's right edge
        {"goal_slot", {4.5f, -4.3f, 0}, 3.1f}, // past its bottom edge
        {"deco_cloud_shadow", {0, 0, 0}, 40.0f},    // far larger than the screen
    };
    TwoWays two;
    auto& scene = two.scene;
    ASSERT_TRUE(scene.atlas().LoadFolder(QUORVANE_ASSETS "/sprites"));
    int order = 0;
    for (const Case& c : cases) {
        const Sprite* picture = scene.atlas().Find(c.sprite);
        ASSERT_NE(picture, nullptr) << c.sprite;
        SpriteRenderer* sprite = scene.AddSprite(c.sprite, picture, c.position);
        sprite->sortingOrder = c.scale > 10 ? -1 : order++;
        sprite->transform().SetLocalScale({c.scale, c.scale * 1.1f, 1});
        switch (c.change) {
        case Change::None: break;
        case Change::Turned: sprite->transform().SetEulerAngles({0, 0, 30}); break;
        case Change::Flipped: sprite->flipX = true; break;
        case Change::Flashed: sprite->material().SetFloat("_FlashMix", 0.6f); break;
        case Change::Tinted: sprite->SetColor(Color(1, 0.5f, 0.25f, 0.5f)); break;
        }
    }
    two.ExpectSame();
}

// An opaque picture is scaled straight onto the surface the first time it is drawn at a size and
// copied from its kept texture after: every frame looks as scaling at each draw, cut by the
// letterbox and the screen's edges the same way, with the quads drawn before it under it and
// those drawn after it over it.
TEST(ScaledOnceDrawing, AnOpaquePictureLooksTheSameOnItsFirstFrameAndAfter) {
    TwoWays two;
    two.width = 400; // a window is at least 320 x 180; letterboxed: 320 x 180 from x = 40
    two.height = 180;
    auto& scene = two.scene;
    ASSERT_TRUE(scene.atlas().LoadFolder(QUORVANE_ASSETS "/sprites"));
    PixelMap numbered;
    numbered.name = "numbered";
    numbered.width = 12;
    numbered.height = 7;
    numbered.pixelsPerUnit = 10;
    numbered.frames.push_back(Numbered(12, 7));
    for (size_t i = 3; i < numbered.frames[0].rgba.size(); i += 4) numbered.frames[0].rgba[i] = 255;
    ASSERT_TRUE(scene.atlas().AddPixelMaps({numbered}));
    scene.atlas().Bake();
    struct Case {
        const char* sprite;
        Vec3 position;
        float scale;
        int order;
    } cases[] = {
        {"numbered", {0, 0, 0}, 25.0f, 0},       // a background larger than the screen
        {"house", {-1.0f, -1.0f, 0}, 2.0f, -1},  // under it: hidden
        {"house", {1.0f, 0.5f, 0}, 2.0f, 2},     // over it
        {"numbered", {-8.5f, 3.2f, 0}, 1.7f, 1}, // cut by the picture's left edge
        {"numbered", {-10.45f, -2.5f, 0}, 2.1f, 1}, // past the screen's left edge
        {"numbered", {8.3f, -1.5f, 0}, 2.7f, 1},  // past the picture's right edge
        {"numbered", {2.0f, -3.0f, 0}, 3.3f, 3},  // over the house
        {"tower", {2.5f, -2.5f, 0}, 1.5f, 4},
    };
    for (const Case& c : cases) {
        const Sprite* picture = scene.atlas().Find(c.sprite);
        ASSERT_NE(picture, nullptr) << c.sprite;
        SpriteRenderer* sprite = scene.AddSprite(c.sprite, picture, c.position);
        sprite->sortingOrder = c.order;
        sprite->transform().SetLocalScale({c.scale, c.scale * 1.1f, 1});
    }
    const Image eachDraw = two.Draw(SdlDrawer::Scaling::EachDraw);
    // Offscreen, and in a window of SDL's software renderer, which holds quads back in a queue.
    std::unique_ptr<RenderBackend> offscreen = OffscreenBackend::Create(two.width, two.height);
    std::unique_ptr<RenderBackend> window =
        WindowBackend::Create(WindowOptions{.width = two.width, .height = two.height, .vsync = false});
    ASSERT_TRUE(window) << "no window under SDL's dummy video driver";
    for (auto* backend : {&offscreen, &window}) {
        RenderBackend& target = **backend;
        scene.render().SetBackend(std::move(*backend));
        for (int frame = 1; frame <= 3; ++frame) {
            scene.render().RenderFrame();
            const Image picture = target.ReadPixels();
            ASSERT_EQ(picture.rgba.size(), eachDraw.rgba.size()) << target.name();
            size_t differing = 0;
            for (size_t i = 0; i < picture.rgba.size(); i += 4)
                if (std::memcmp(&picture.rgba[i], &eachDraw.rgba[i], 4) != 0) ++differing;
            EXPECT_EQ(differing, 0u) << target.name() << ", frame " << frame;
        }
    }
}

// The clear of a frame waits for its first draw: a picture over the whole output drawn straight
// onto it leaves nothing of the clear to see, and a frame without draws still shows the clear.
TEST(ScaledOnceDrawing, AFrameCoveredByOnePictureAndAnEmptyFrameLookRight) {
    TwoWays two;
    two.width = 320; // the whole output is the picture: no letterbox
    two.height = 180;
    auto& scene = two.scene;
    scene.camera->backgroundColor = Color::FromRgba8(0, 0, 255);
    PixelMap plain;
    plain.name = "plain";
    plain.width = plain.height = 4;
    plain.pixelsPerUnit = 10;
    plain.frames.push_back(Image(4, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) plain.frames[0].SetPixel(x, y, Color(x / 4.0f, y / 4.0f, 0.1f));
    ASSERT_TRUE(scene.atlas().AddPixelMaps({plain}));
    scene.atlas().Bake();
    SpriteRenderer* background = scene.AddSprite("plain", scene.atlas().Find("plain"), {});
    background->transform().SetLocalScale({60, 60, 1});
    const Image eachDraw = two.Draw(SdlDrawer::Scaling::EachDraw);
    std::unique_ptr<RenderBackend> window =
        WindowBackend::Create(WindowOptions{.width = two.width, .height = two.height, .vsync = false});
    ASSERT_TRUE(window) << "no window under SDL's dummy video driver";
    RenderBackend& target = *window;
    scene.render().SetBackend(std::move(window));
    for (int frame = 1; frame <= 2; ++frame) {
        scene.render().RenderFrame();
        EXPECT_EQ(target.ReadPixels().rgba, eachDraw.rgba) << "frame " << frame;
    }
    background->gameObject().SetActive(false);
    scene.render().RenderFrame();
    const Image empty = target.ReadPixels();
    for (int y = 0; y < empty.height; y += 30)
        for (int x = 0; x < empty.width; x += 40)
            EXPECT_EQ(test::ToRgb8(empty.GetPixel(x, y)).b, 255) << "at " << x << "," << y;
}

// A quad's size in whole pixels does not change as it moves past the screen's left or top edge.
TEST(SnapToPixels, KeepsTheSizeOnEitherSideOfZero) {
    struct Case {
        Rect rect;
        int width, height;
    } cases[] = {
        {{2.5f, 2.5f, 10, 10}, 10, 10},
        {{-2.5f, -2.5f, 10, 10}, 10, 10},
        {{-0.5f, 4.5f, 3, 1}, 3, 1},
        {{-7.5f, -7.5f, 5, 5}, 5, 5},
        {{-3.4f, -3.6f, 6.8f, 7.2f}, 6, 8},
    };
    for (const Case& c : cases) {
        SDL_Rect snapped = SdlDrawer::SnapToPixels(c.rect);
        EXPECT_EQ(snapped.w, c.width) << c.rect.x;
        EXPECT_EQ(snapped.h, c.height) << c.rect.y;
        SDL_Rect moved = SdlDrawer::SnapToPixels({c.rect.x + 100, c.rect.y + 100, c.rect.width, c.rect.height});
        EXPECT_EQ(moved.x - snapped.x, 100) << c.rect.x;
        EXPECT_EQ(moved.w, snapped.w) << c.rect.x;
    }
}

TEST(ScaledOnceDrawing, AChangedPictureIsScaledAgain) {
    test::RenderTestScene scene;
    OffscreenBackend& target = scene.UseOffscreen();
    const Sprite* sprite = scene.SolidSprite("square", Color(1, 0, 0));
    SpriteRenderer* renderer = scene.AddSprite("square", sprite, {});
    renderer->transform().SetLocalScale({3, 3, 1});
    scene.render().RenderFrame();
    EXPECT_EQ(test::ToRgb8(target.ReadPixels().GetPixel(80, 45)).r, 255);

    // Repainting the atlas in place (as text does when it changes) shows at once.
    auto atlas = std::const_pointer_cast<Image>(sprite->texture);
    for (int y = 0; y < sprite->rect.height; ++y)
        for (int x = 0; x < sprite->rect.width; ++x) atlas->SetPixel(sprite->rect.x + x, sprite->rect.y + y, Color(0, 1, 0));
    atlas->MarkChanged();
    scene.render().RenderFrame();
    test::Rgb8 repainted = test::ToRgb8(target.ReadPixels().GetPixel(80, 45));
    EXPECT_EQ(repainted.r, 0);
    EXPECT_EQ(repainted.g, 255);
}

TEST(ScaledTextureCache, KeepsOnlySizesDrawnLately) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        SdlScaledTextureCache cache(renderer);
        auto image = std::make_shared<Image>(Numbered(8, 8));
        // A squeeze: a new size on every frame, and one size that stays.
        for (int frame = 0; frame < 3 * SdlScaledTextureCache::kKeepFrames; ++frame) {
            ASSERT_NE(cache.Get(image, {}, 16, 16, {}).texture, nullptr);
            ASSERT_NE(cache.Get(image, {}, 9 + frame, 9 + frame, {}).texture, nullptr);
            cache.EndFrame();
        }
        EXPECT_LE(cache.size(), static_cast<size_t>(SdlScaledTextureCache::kKeepFrames) + 2);
        SDL_Texture* kept = cache.Get(image, {}, 16, 16, {}).texture;
        EXPECT_EQ(kept, cache.Get(image, {}, 16, 16, {}).texture) << "a size drawn every frame stays";
        image.reset();
        cache.EndFrame();
        EXPECT_EQ(cache.size(), 0u) << "textures of an image that is gone are dropped";
        EXPECT_EQ(cache.Get(std::make_shared<Image>(4, 4), {}, 5000, 5000, {}).texture, nullptr)
            << "a size beyond the limit is left to the renderer";
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
} // namespace qv
