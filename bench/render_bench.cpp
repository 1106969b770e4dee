// Render costs: one offscreen frame of 500 sprites at 1280 x 720, and the time from process
// start to the first presented frame of quorvane beside a minimal SDL program that only opens
// a window and presents once (both run as child processes with SDL_VIDEODRIVER=dummy).
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"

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

std::filesystem::path BuildFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path();
}

// Runs a program to its end; false when it could not start or failed.
bool RunChild(const std::filesystem::path& program, std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER="))
            env.push_back(entry);
    }
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    args.insert(args.begin(), program.string());
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    for (auto& e : env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void FirstFrame(benchmark::State& state, const std::filesystem::path& program,
                const std::vector<std::string>& args) {
    if (!std::filesystem::exists(program)) {
        state.SkipWithError(("build " + program.filename().string() + " first").c_str());
        return;
    }
    for (auto _ : state) {
        if (!RunChild(program, args)) {
            state.SkipWithError((program.filename().string() + " failed").c_str());
            return;
        }
    }
}

void FirstFrameQuorvane(benchmark::State& state) {
    FirstFrame(state, BuildFolder() / "quorvane", {"play", "--quit-after", "1"});
}
BENCHMARK(FirstFrameQuorvane)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void FirstFrameMinimalSdl(benchmark::State& state) {
    FirstFrame(state, BuildFolder() / "first_frame_baseline", {});
}
BENCHMARK(FirstFrameMinimalSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace

BENCHMARK_MAIN();
