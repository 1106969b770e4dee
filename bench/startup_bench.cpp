// Where the time to the first frame of the title screen goes: the start `quorvane play` makes,
// in the same order, in one process, with a timer round each step (counters in milliseconds,
// the mean of the iterations): the window, the content (sprites, sounds, components,
// translations), the catalogue, the title scene, its first frame and the teardown. Under SDL's dummy video and audio drivers. For the whole start as
// a process beside a bare SDL program, see render_bench's FirstFrame and title_bench.
//   startup_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowRunner.h"
#include "game/GameContent.h"
#include "game/GameStart.h"
#include "game/content/Catalogue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Adds the time since the last call to a named counter.
class Steps {
public:
    explicit Steps(benchmark::State& state) : state_(state) {}
    void Done(const char* step) {
        Clock::time_point now = Clock::now();
        state_.counters[step] += std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
    }
    void Restart() { last_ = Clock::now(); }

private:
    benchmark::State& state_;
    Clock::time_point last_ = Clock::now();
};

void TitleStartSteps(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path data = fs::temp_directory_path() / ("quorvane-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    const std::string assets = QUORVANE_ASSETS;
    Steps steps(state);
    for (auto _ : state) {
        steps.Restart();
        {
            qv::Engine engine(qv::EngineOptions{.logToStderr = false});
            engine.application.persistentDataPath = data.string();
            auto backend = qv::WindowBackend::Create(qv::WindowOptions{});
            if (!backend) {
                state.SkipWithError("no window under the dummy driver");
                break;
            }
            qv::WindowBackend& window = *backend;
            engine.System<qv::RenderSystem>().SetBackend(std::move(backend));
            steps.Done("window_ms");
            if (!GameContent::Prepare(engine, assets, qv::AudioOutput::Device)) {
                state.SkipWithError("the game's content did not load");
                break;
            }
            steps.Done("content_ms");
            std::unique_ptr<Catalogue> catalogue;
            std::string levelScene, error;
            GameStart::Options start;
            start.assets = assets;
            if (!GameStart::Prepare(engine, start, catalogue, levelScene, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            steps.Done("catalogue_ms");
            if (!GameStart::OpenTitle(engine, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            steps.Done("title_scene_ms");
            qv::WindowRunner runner(engine, window);
            runner.RunFrame(1.0f / 60.0f);
            steps.Done("first_frame_ms");
            engine.System<qv::AudioSystem>().CloseAtExit();
        }
        steps.Done("teardown_ms");
    }
    for (auto& [name, counter] : state.counters) counter = benchmark::Counter(counter, benchmark::Counter::kAvgIterations);
    fs::remove_all(data);
}
BENCHMARK(TitleStartSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

BENCHMARK_MAIN();
