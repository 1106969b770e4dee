// Level costs: one level played headless from start to win through the simulator's code path
// (open, three placements, one undo, the win), in CPU time per level; and frames per second of
// the real game scene with a level open, drawn by the offscreen renderer at 1280 x 720.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Screen.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/sim/Simulator.h"

namespace {

bool HasGameScene() {
    return std::filesystem::exists(std::filesystem::path(QUORVANE_ASSETS) / "scenes" /
                                   (std::string(Simulator::kGameScene) + ".json"));
}

SimOptions Level(const char* scene, const char* actions) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.scene = scene;
    options.actions = actions;
    return options;
}

// LVL1 with a wrong second tower taken back: place, place, undo, place, won.
void FullLevelHeadless(benchmark::State& state) {
    if (!HasGameScene()) {
        state.SkipWithError("the game scene is not in the assets yet");
        return;
    }
    SimOptions options = Level("LVL1", "place 2 0; place 2 1; undo; place 1 0");
    for (auto _ : state) {
        std::ostringstream out, err;
        if (Simulator::Run(options, out, err) != 0 || out.str().find("\"won\":true") == std::string::npos) {
            state.SkipWithError(("the level was not won: " + err.str() + out.str()).c_str());
            return;
        }
        benchmark::DoNotOptimize(out.str().size());
    }
    state.counters["levels/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FullLevelHeadless)->Unit(benchmark::kMillisecond);

// The game scene and LVL1, one frame of 1/60 s drawn offscreen per iteration.
void GameSceneFrameOffscreen(benchmark::State& state) {
    if (!HasGameScene()) {
        state.SkipWithError("the game scene is not in the assets yet");
        return;
    }
    Simulator sim(Level("LVL1", ""));
    std::string error;
    if (!sim.Open(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    qv::Engine& engine = sim.engine();
    qv::Screen::SetSize(1280, 720);
    engine.System<qv::RenderSystem>().SetBackend(qv::OffscreenBackend::Create(1280, 720));
    qv::HeadlessRunner runner(engine, qv::HeadlessRunner::Mode::FixedStep);
    for (auto _ : state) runner.Step();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(GameSceneFrameOffscreen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
