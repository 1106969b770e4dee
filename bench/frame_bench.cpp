// Frame cost of the game scene with LVL1 open, drawn offscreen at 1280 x 720 (one engine frame of
// 1/60 s: update, collection, sorting and drawing), beside the floor for that picture: a bare SDL
// loop that draws the very same quads from textures scaled beforehand, with no engine at all.
// GameSceneFrame/ScaleOnce is the game as it draws; GameSceneFrame/ScaleEachDraw lets SDL scale
// every sprite at every draw, as the game did before; WinterSceneFrame is the same frame with the
// snow of a winter stage falling. Run them interleaved:
//   frame_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlDrawer.h"
#include "game/sim/Simulator.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Draws through an offscreen backend and keeps what the last frame asked for.
class RecordingBackend : public qv::RenderBackend {
public:
    // One recorded call, kept in call order because a clip applies to the draws after it. isClip
    // tells which of the other two fields holds data.
    struct Step {
        bool isClip = false;
        qv::Rect clip;
        qv::DrawCommand command;
    };

    // Takes over the real backend; every call is passed on to it, so recording does not change the
    // picture.
    explicit RecordingBackend(std::unique_ptr<qv::OffscreenBackend> inner) : inner_(std::move(inner)) {}

    const char* name() const override { return "recording"; }
    qv::Vec2 outputSize() const override { return inner_->outputSize(); }
    void BeginFrame(qv::Color clear) override {
        // Starting afresh here means that after a frame the list holds that frame alone.
        steps.clear();
        this->clear = clear;
        inner_->BeginFrame(clear);
    }
    void SetClip(qv::Rect rect) override {
        steps.push_back({true, rect, {}});
        inner_->SetClip(rect);
    }
    void Draw(const qv::DrawCommand& command) override {
        steps.push_back({false, {}, command});
        inner_->Draw(command);
    }
    void Present() override {
        inner_->Present();
        // The counter comes from the base class and has to be kept here, since the inner backend
        // counts on its own object.
        ++framesPresented_;
    }

    qv::Color clear;
    std::vector<Step> steps;

private:
    std::unique_ptr<qv::OffscreenBackend> inner_;
};

// On false the benchmark is already marked as skipped, so the caller just returns. The scene file
// is looked for first to give a clearer message than a failed Open.
bool OpenLevel(Simulator& sim, benchmark::State& state) {
    if (!std::filesystem::exists(std::filesystem::path(QUORVANE_ASSETS) / "scenes" /
                                 (std::string(Simulator::kGameScene) + ".json"))) {
        state.SkipWithError("the game scene is not in the assets yet");
        return false;
    }
    std::string error;
    if (!sim.Open(error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

SimOptions Lvl1() {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.scene = "LVL1";
    return options;
}

// Opening the level and putting in the backend happen before the timed loop, so only whole engine
// steps are measured. The scaling mode is the one difference between the two captures.
void GameSceneFrame(benchmark::State& state, qv::SdlDrawer::Scaling scaling) {
    Simulator sim(Lvl1());
    if (!OpenLevel(sim, state)) return;
    qv::Engine& engine = sim.engine();
    engine.System<qv::RenderSystem>().SetBackend(qv::OffscreenBackend::Create(kWidth, kHeight, scaling));
    qv::HeadlessRunner runner(engine, qv::HeadlessRunner::Mode::FixedStep);
    runner.Step(); // the first frame scales what it draws
    for (auto _ : state) runner.Step();
}
BENCHMARK_CAPTURE(GameSceneFrame, ScaleOnce, qv::SdlDrawer::Scaling::ScaleOnce)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GameSceneFrame, ScaleEachDraw, qv::SdlDrawer::Scaling::EachDraw)->Unit(benchmark::kMillisecond);

// The same frame on a winter stage (WINTER0), whose falling snow adds a few hundred flakes to
// every picture; compare with GameSceneFrame/ScaleOnce.
void WinterSceneFrame(benchmark::State& state) {
    SimOptions options = Lvl1();
    options.scene = "WINTER0";
    Simulator sim(options);
    if (!OpenLevel(sim, state)) return;
    qv::Engine& engine = sim.engine();
    engine.System<qv::RenderSystem>().SetBackend(
        qv::OffscreenBackend::Create(kWidth, kHeight, qv::SdlDrawer::Scaling::ScaleOnce));
    qv::HeadlessRunner runner(engine, qv::HeadlessRunner::Mode::FixedStep);
    // Run before timing, as in GameSceneFrame, so that the scaling done by the first frame is not
    // counted.
    runner.Step();
    for (auto _ : state) runner.Step();
}
BENCHMARK(WinterSceneFrame)->Unit(benchmark::kMillisecond);

// The bare loop's own state: SDL objects only.
struct BareQuad {
    bool isClip = false;
    SDL_Rect clip{};
    // True lifts the clip for the quads that follow, and clip is then not used.
    bool clipWhole = true;
    // Both textures belong to the list in BareSdlPreScaled, not to the quad, so quads can be
    // copied freely. flash stays null when the quad has no flash to add.
    SDL_Texture* picture = nullptr;
    SDL_Texture* flash = nullptr;
    SDL_Rect target{};
    // For a solid quad pictureMod is the fill colour instead of a texture's modulation.
    SDL_Color pictureMod{}, flashMod{};
    SDL_Rect solid{}; // a solid quad when picture is none
    double angle = 0;
    SDL_Point center{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f)); }

// Uses the game drawer's own rounding, so the bare loop covers the same pixels as the engine.
SDL_Rect Snap(qv::Rect rect) { return qv::SdlDrawer::SnapToPixels(rect); }

// `source` of `image` scaled to width x height by SDL, as a texture.
SDL_Texture* PreScaled(SDL_Renderer* renderer, const qv::Image& image, qv::PixelRect source, int width,
                       int height) {
    // An empty source stands for the whole image.
    if (source.width <= 0 || source.height <= 0) source = {0, 0, image.width, image.height};
    // This surface borrows the image's pixels without copying them, so the image must outlive it.
    // The const_cast only satisfies SDL's signature: the surface is used as a blit source and not
    // written to.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width,
                                                           image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // Without blending the blit copies colour and alpha as they are; blending onto the empty
    // target would change the colours of half-transparent pixels.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect rect{source.x, source.y, source.width, source.height};
    SDL_BlitScaled(from, &rect, to, nullptr);
    // The texture gets its own copy of the pixels, so both surfaces can go. The caller must
    // destroy it before the renderer.
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, to);
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
    return texture;
}

// Records one frame of the real game, turns its steps into ready SDL quads, and times only the
// replay of those. Scaling and colour arithmetic are done beforehand, which leaves SDL's own
// drawing as the cost.
void BareSdlPreScaled(benchmark::State& state) {
    std::vector<RecordingBackend::Step> steps;
    qv::Color clear;
    {
        Simulator sim(Lvl1());
        if (!OpenLevel(sim, state)) return;
        auto recording = std::make_unique<RecordingBackend>(qv::OffscreenBackend::Create(kWidth, kHeight));
        // Taken before the move below: ownership passes to the render system, but the object stays
        // at the same address.
        RecordingBackend& recorder = *recording;
        sim.engine().System<qv::RenderSystem>().SetBackend(std::move(recording));
        qv::HeadlessRunner(sim.engine(), qv::HeadlessRunner::Mode::FixedStep).Step();
        // Copied because the recorder goes away with the simulator at the end of this block,
        // before the SDL loop is set up.
        steps = recorder.steps;
        clear = recorder.clear;
    }
    // The software renderer draws into this surface, so no window is needed and the surface must
    // outlive the renderer.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<BareQuad> quads;
    std::vector<SDL_Texture*> textures;
    for (const RecordingBackend::Step& step : steps) {
        BareQuad quad;
        if (step.isClip) {
            quad.isClip = true;
            // A clip without area means no clip at all, not that everything is hidden.
            quad.clipWhole = step.clip.width <= 0 || step.clip.height <= 0;
            quad.clip = Snap(step.clip);
            quads.push_back(quad);
            continue;
        }
        const qv::DrawCommand& c = step.command;
        quad.target = Snap(c.rect);
        // A quad that rounds to no pixels shows nothing, and no texture could be scaled to that
        // size.
        if (quad.target.w <= 0 || quad.target.h <= 0) continue;
        if (!c.texture) {
            quad.solid = quad.target;
            quad.pictureMod = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
            quads.push_back(quad);
            continue;
        }
        // A flash needs a silhouette to draw; without one the mix is 0 and the picture keeps its
        // full colour.
        float mix = c.silhouette ? std::fmin(std::fmax(c.flashMix, 0.0f), 1.0f) : 0.0f;
        quad.picture = PreScaled(renderer, *c.texture, c.source, quad.target.w, quad.target.h);
        textures.push_back(quad.picture);
        // The picture is dimmed by the share the flash takes, and its alpha stays. With mix 0.25
        // and red 0.8 the picture's red is 0.8 * 0.75 = 0.6, byte 153; an opaque flash on an
        // opaque quad gets alpha 0.25, byte 64.
        quad.pictureMod = {Byte(c.color.r * (1 - mix)), Byte(c.color.g * (1 - mix)), Byte(c.color.b * (1 - mix)),
                           Byte(c.color.a)};
        if (mix > 0) {
            quad.flash = PreScaled(renderer, *c.silhouette, c.source, quad.target.w, quad.target.h);
            textures.push_back(quad.flash);
            // Adding puts the flash on top of the dimmed picture, so the two passes together make
            // the mix.
            SDL_SetTextureBlendMode(quad.flash, SDL_BLENDMODE_ADD);
            quad.flashMod = {Byte(c.flashColor.r), Byte(c.flashColor.g), Byte(c.flashColor.b),
                             Byte(c.flashColor.a * mix * c.color.a)};
        }
        // SDL turns clockwise for positive angles, hence the changed sign.
        quad.angle = -c.rotationDegrees;
        // SDL measures the centre in pixels from the target's top left, while pivot.y counts
        // upwards. A 40 x 60 target with pivot (0.5, 0.25) gives (20, 45).
        quad.center = {static_cast<int>(std::lround(c.pivot.x * quad.target.w)),
                       static_cast<int>(std::lround((1 - c.pivot.y) * quad.target.h))};
        quad.flip = static_cast<SDL_RendererFlip>((c.flipX ? SDL_FLIP_HORIZONTAL : 0) |
                                                  (c.flipY ? SDL_FLIP_VERTICAL : 0));
        quads.push_back(quad);
    }
    auto copy = [renderer](const BareQuad& quad, SDL_Texture* texture, SDL_Color mod) {
        SDL_SetTextureColorMod(texture, mod.r, mod.g, mod.b);
        SDL_SetTextureAlphaMod(texture, mod.a);
        // Quads without turn or flip take the plain copy, so only the others pay for
        // SDL_RenderCopyEx.
        if (quad.angle == 0 && quad.flip == SDL_FLIP_NONE) SDL_RenderCopy(renderer, texture, nullptr, &quad.target);
        else SDL_RenderCopyEx(renderer, texture, nullptr, &quad.target, quad.angle, &quad.center, quad.flip);
    };
    for (auto _ : state) {
        // The renderer keeps its clip between iterations, so the last one of the previous picture
        // would cut the first quads of this one.
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, Byte(clear.r), Byte(clear.g), Byte(clear.b), 255);
        SDL_RenderClear(renderer);
        // This mode applies to the solid fills, whose alpha would otherwise be ignored; textures
        // carry a blend mode of their own.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        for (const BareQuad& quad : quads) {
            if (quad.isClip) {
                SDL_RenderSetClipRect(renderer, quad.clipWhole ? nullptr : &quad.clip);
            } else if (!quad.picture) {
                SDL_SetRenderDrawColor(renderer, quad.pictureMod.r, quad.pictureMod.g, quad.pictureMod.b,
                                       quad.pictureMod.a);
                SDL_RenderFillRect(renderer, &quad.solid);
            } else {
                copy(quad, quad.picture, quad.pictureMod);
                // Must follow the picture, because it adds to the pixels just drawn.
                if (quad.flash) copy(quad, quad.flash, quad.flashMod);
            }
        }
        SDL_RenderPresent(renderer);
    }
    // Clip entries share the list and are counted too.
    state.counters["quads"] = static_cast<double>(quads.size());
    // Textures go before the renderer that made them, and the renderer before the surface it draws
    // into.
    for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BareSdlPreScaled)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
