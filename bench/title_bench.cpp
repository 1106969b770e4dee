// Process start to the first presented frame of the title screen, beside the bare SDL program of
// first_frame_baseline in the same run (the goal: at most 1.3 times the bare program). Both run
// under SDL's dummy video and audio drivers, the game with a fresh data folder.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::canonical("/proc/self/exe").parent_path(); }

bool RunChild(const fs::path& program, std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (!entry.starts_with("SDL_VIDEODRIVER=") && !entry.starts_with("SDL_AUDIODRIVER=")) env.push_back(entry);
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

void Run(benchmark::State& state, const fs::path& program, const std::vector<std::string>& args) {
    if (!fs::exists(program)) {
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

void FirstFrameTitleScreen(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("quorvane-title-bench-" + std::to_string(::getpid()));
    fs::create_directories(data);
    Run(state, BuildFolder() / "quorvane", {"--quit-after", "1", "--data-dir", data.string()});
    fs::remove_all(data);
}
BENCHMARK(FirstFrameTitleScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void FirstFrameBareSdl(benchmark::State& state) { Run(state, BuildFolder() / "first_frame_baseline", {}); }
BENCHMARK(FirstFrameBareSdl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

} // namespace

BENCHMARK_MAIN();
