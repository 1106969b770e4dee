// Render costs: one offscreen frame of 500 sprites at 1280 x 720; loading the game's sprites
// from the build's bake and from the text pixel maps; and the time from process start to the
// end of a run that presents one frame, for quorvane's starts beside a minimal SDL program that
// only opens a window and presents once (child processes with SDL_VIDEODRIVER=dummy), with the
// time from the spawn to the return of the first SDL_RenderPresent (present_ms, reported by
// bench/probe preloaded into each child), the processor time (cpu_ms) and the peak memory
// (peak_MB) of each, quorvane's in a data folder of its own that an untimed first start has
// filled. Compare the starts in one run, interleaved:
//   render_bench --benchmark_filter=FirstFrame --benchmark_repetitions=10
//                --benchmark_enable_random_interleaving=true
// Each start's ...BesideMinimalSdl runs it and the minimal program in turns and reports the ratio
// of their median times (ratio), the steadiest figure on a shared machine:
//   render_bench --benchmark_filter=BesideMinimalSdl --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <time.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteBake.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/TemporaryFolder.h"

extern char** environ;

namespace {

void OffscreenFrame500Sprites(benchmark::State& state) {
    qv::Engine engine(qv::EngineOptions{.logToStderr = false});
    auto& atlas = engine.System<qv::SpriteAtlas>();
    if (!atlas.LoadFolder(QUORVANE_ASSETS "/sprites")) {
        state.SkipWithError("the game's sprites did not load");
        return;
    }
    auto& render = engine.System<qv::RenderSystem>();
    render.SetBackend(qv::OffscreenBackend::Create(1280, 720));
    qv::GameObject* cameraObject = qv::GameObject::Create("Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<qv::Camera>();
    const char* layers[] = {"Default", "Buildings", "Efects"};
    // Sprites the size of a piece on the board (at most 32 × 32 pixels), so the figure does not
    // change whenever a large background joins the atlas.
    std::vector<std::string> names;
    for (const std::string& name : atlas.Names()) {
        const qv::Sprite* sprite = atlas.Find(name);
        if (sprite->rect.width <= 32 && sprite->rect.height <= 32) names.push_back(name);
    }
    for (int i = 0; i < 500; ++i) {
        qv::GameObject* object = qv::GameObject::Create("Sprite");
        object->transform().SetPosition({qv::Random::Range(-5.0f, 5.0f), qv::Random::Range(-3.0f, 3.0f),
                                         qv::Random::Range(0.0f, 1.0f)});
        auto* renderer = object->AddComponent<qv::SpriteRenderer>();
        renderer->SetSprite(atlas.Find(names[i % names.size()]));
        renderer->sortingLayerName = layers[i % 3];
        renderer->sortingOrder = i % 7;
        if (i % 10 == 0) renderer->material().SetFloat("_FlashMix", 0.5f);
    }
    for (auto _ : state) render.RenderFrame();
    state.counters["sprites"] = 500;
}
BENCHMARK(OffscreenFrame500Sprites)->Unit(benchmark::kMillisecond);

// The game's sprites as a start reads them: from the bake the build made of them...
void LoadSpritesBaked(benchmark::State& state) {
    for (auto _ : state) {
        qv::Engine engine(qv::EngineOptions{.logToStderr = false});
        if (!engine.System<qv::SpriteAtlas>().LoadFolder(QUORVANE_ASSETS "/sprites")) {
            state.SkipWithError("the game's sprites did not load");
            return;
        }
    }
    qv::PackedAtlas packed;
    if (!qv::SpriteBake::Read(qv::SpriteBake::DefaultPath(), QUORVANE_ASSETS "/sprites", packed))
        state.SkipWithError("no current bake of the sprites beside the benchmark: build baked_sprites");
}
BENCHMARK(LoadSpritesBaked)->Unit(benchmark::kMillisecond);

// ...and from the text pixel maps, as without a bake.
void LoadSpritesFromText(benchmark::State& state) {
    for (auto _ : state) {
        qv::Engine engine(qv::EngineOptions{.logToStderr = false});
        std::vector<qv::PixelMap> maps;
        auto& atlas = engine.System<qv::SpriteAtlas>();
        if (!qv::SpriteAtlas::ReadSources(QUORVANE_ASSETS "/sprites", maps) || !atlas.AddPixelMaps(std::move(maps))) {
            state.SkipWithError("the game's sprites did not load");
            return;
        }
        atlas.Bake();
    }
}
BENCHMARK(LoadSpritesFromText)->Unit(benchmark::kMillisecond);

std::filesystem::path BuildFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

// What the system reports of a child that has ended: its peak resident memory (which counts
// the memory of whatever process turned into it: see PeakMemoryKb) and the processor time it
// used, every thread's, in and out of the kernel.
struct ChildUse {
    long peakKb = 0;
    double cpuMs = 0;
    double presentMs = -1; // from the spawn to the first SDL_RenderPresent's return; -1: none
};

std::int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double Milliseconds(const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; }

// Runs a program to its end; false when it could not start or failed. With `probe`, the
// program runs with bench/probe preloaded, which reports its first present on a pipe.
bool RunChild(const std::filesystem::path& program, std::vector<std::string> args, ChildUse& use,
              bool probe = false) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=") &&
            !entry.starts_with("LD_PRELOAD=") && !entry.starts_with("QUORVANE_PRESENT_FD="))
            env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    int presentPipe[2] = {-1, -1};
    if (probe) {
        if (pipe2(presentPipe, O_CLOEXEC) != 0) return false;
        fcntl(presentPipe[1], F_SETFD, 0); // the child inherits the writing end
        env.push_back("LD_PRELOAD=" + (BuildFolder() / "libfirst_present_probe.so").string());
        env.push_back("QUORVANE_PRESENT_FD=" + std::to_string(presentPipe[1]));
    }
    args.insert(args.begin(), program.string());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    const std::int64_t spawnedNs = MonotonicNs();
    const bool spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) == 0;
    if (probe) close(presentPipe[1]);
    if (!spawned) {
        if (probe) close(presentPipe[0]);
        return false;
    }
    int status = 0;
    rusage usage{};
    const bool waited = wait4(pid, &status, 0, &usage) == pid;
    if (probe) {
        std::int64_t presentedNs = 0;
        if (read(presentPipe[0], &presentedNs, sizeof presentedNs) == sizeof presentedNs)
            use.presentMs = static_cast<double>(presentedNs - spawnedNs) / 1e6;
        close(presentPipe[0]);
    }
    if (!waited) return false;
    use.peakKb = usage.ru_maxrss;
    use.cpuMs = Milliseconds(usage.ru_utime) + Milliseconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A spawned child starts as a copy of this benchmark, whose memory the system's peak then counts;
// started through a shell that replaces itself with the program, the peak is the program's own.
long PeakMemoryKb(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::vector<std::string> shellArgs{"-c", "exec \"$0\" \"$@\"", program.string()};
    shellArgs.insert(shellArgs.end(), args.begin(), args.end());
    ChildUse use;
    return RunChild("/bin/sh", shellArgs, use) ? use.peakKb : 0;
}

// Whether the program is built and runs, after one start untimed: a player's start finds the data
// folder as the last start left it (the labels and font lookups it keeps), which the first start
// into an empty one writes. Otherwise the benchmark is skipped with the reason.
bool ReadyToTime(benchmark::State& state, const std::filesystem::path& path, const std::vector<std::string>& args) {
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("build " + path.filename().string() + " first").c_str());
        return false;
    }
    ChildUse warmUp;
    if (!RunChild(path, args, warmUp)) {
        state.SkipWithError((path.filename().string() + " failed").c_str());
        return false;
    }
    return true;
}

void FirstFrame(benchmark::State& state, const std::string& program, const std::vector<std::string>& args) {
    const std::filesystem::path path = BuildFolder() / program;
    if (!ReadyToTime(state, path, args)) return;
    // On a busy machine the wall time also counts the waits for a free processor; the
    // processor time (cpu_ms, every thread of the child) does not.
    double cpuMs = 0;
    double presentMs = 0;
    for (auto _ : state) {
        ChildUse use;
        if (!RunChild(path, args, use, true)) {
            state.SkipWithError((program + " failed").c_str());
            return;
        }
        if (use.presentMs < 0) {
            state.SkipWithError((program + " presented no frame").c_str());
            return;
        }
        cpuMs += use.cpuMs;
        presentMs += use.presentMs;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
    state.counters["present_ms"] = benchmark::Counter(presentMs, benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = static_cast<double>(PeakMemoryKb(path, args)) / 1024.0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

// A start and the minimal SDL program taken in turns, one of each per iteration (which goes first
// alternating), so that both meet the machine as it is at that moment: on a shared machine the
// ratio of their medians (ratio) holds far better from run to run than either time does.
void FirstFrameBesideMinimalSdl(benchmark::State& state, const std::string& program,
                                const std::vector<std::string>& args) {
    const std::filesystem::path path = BuildFolder() / program, bare = BuildFolder() / "first_frame_baseline";
    if (!ReadyToTime(state, bare, {}) || !ReadyToTime(state, path, args)) return;
    std::vector<double> starts, bares;
    bool bareFirst = false;
    for (auto _ : state) {
        ChildUse start, minimal;
        bool ran = true;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == bareFirst) ran = RunChild(bare, {}, minimal, true) && ran;
            else ran = RunChild(path, args, start, true) && ran;
        }
        bareFirst = !bareFirst;
        if (!ran || start.presentMs < 0 || minimal.presentMs < 0) {
            state.SkipWithError((program + " or first_frame_baseline failed or presented no frame").c_str());
            return;
        }
        starts.push_back(start.presentMs);
        bares.push_back(minimal.presentMs);
    }
    state.counters["present_ms"] = Median(starts);
    state.counters["bare_present_ms"] = Median(bares);
    state.counters["ratio"] = Median(starts) / Median(bares);
}

// The starts measured: a program beside the build and its arguments; quorvane's each with a data
// folder of its own, made for the run (so no start reads what another kept, nor the player's).
// Another start (a scene of its own, say) is one more line here.
void RegisterStarts() {
    struct Start {
        const char* name;
        const char* program;
        std::vector<std::string> args;
        bool dataFolder = true;
    };
    const Start starts[] = {
        {"FirstFrame/MinimalSdl", "first_frame_baseline", {}, false},
        {"FirstFrame/QuorvanePlay", "quorvane", {"play", "--quit-after", "1"}}, // the title screen
        {"FirstFrame/QuorvanePlayLevel", "quorvane", {"play", "--level", QUORVANE_ASSETS "/levels/LVL0.json",
                                                      "--quit-after", "1"}},
    };
    static std::vector<std::unique_ptr<qv::TemporaryFolder>> folders;
    for (const Start& start : starts) {
        std::vector<std::string> args = start.args;
        if (start.dataFolder) {
            folders.push_back(std::make_unique<qv::TemporaryFolder>("quorvane-first-frame-"));
            args.insert(args.end(), {"--data-dir", folders.back()->path()});
        }
        benchmark::RegisterBenchmark(start.name, FirstFrame, start.program, args)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(10);
        if (start.dataFolder)
            benchmark::RegisterBenchmark((std::string(start.name) + "BesideMinimalSdl").c_str(),
                                         FirstFrameBesideMinimalSdl, start.program, args)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(40);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterStarts();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
