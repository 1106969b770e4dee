// The solver's speed: boards the search plays per second on one core, the search of the
// hardest shipped level, validate over the whole catalogue on two threads (the searches; then
// the same with every solution played in the game scene), and generate's candidates per minute.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Rules.h"
#include "game/solver/CatalogueValidation.h"
#include "game/solver/LevelGenerator.h"
#include "game/solver/SolvableLevel.h"
#include "game/solver/Solver.h"

namespace {

namespace fs = std::filesystem;

// The game's tower types and every shipped level's model, made once.
struct Shipped {
    rules::LevelRules towers;
    std::vector<std::unique_ptr<SolvableLevel>> levels;
    std::string error;

    Shipped() {
        qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
        BoardTemplates templates;
        if (!GameContent::Prepare(engine, QUORVANE_ASSETS) ||
            !BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error) ||
            !SolvableLevel::ReadTowers(templates, towers, error)) {
            if (error.empty()) error = "the game's content did not load";
            return;
        }
        for (const auto& entry : fs::directory_iterator(fs::path(QUORVANE_ASSETS) / "levels")) {
            std::string why;
            if (auto level = SolvableLevel::Load(entry.path().string(), towers, why)) levels.push_back(std::move(level));
        }
    }
    static Shipped& Get() {
        static Shipped shipped;
        return shipped;
    }
    // The level whose full search (every shortest win counted) reaches the most boards.
    const SolvableLevel* Hardest() const {
        const SolvableLevel* hardest = nullptr;
        uint64_t most = 0;
        for (const auto& level : levels) {
            Solver::Options all;
            all.allShortest = true;
            const uint64_t states = Solver::Solve(level->opening, all).states;
            if (states > most) {
                most = states;
                hardest = level.get();
            }
        }
        return hardest;
    }
};

Solver::Options AllShortest() {
    Solver::Options all;
    all.allShortest = true;
    return all;
}

// A 5-tower generated level with a wide search: the boards the solver plays per second.
void BM_SolverBoardsPerSecond(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    if (!shipped.error.empty()) return state.SkipWithError(shipped.error.c_str());
    LevelGenerator::Idea idea;
    idea.towers = 5;
    idea.seed = 11;
    idea.tries = 400;
    idea.keep = 1;
    std::vector<LevelGenerator::Candidate> found = LevelGenerator::Generate(idea, shipped.towers);
    if (found.empty()) return state.SkipWithError("no 5-tower candidate to search");
    std::string error;
    std::optional<LevelFile> file = LevelFile::Parse(found[0].levelText, "bench.json", error);
    std::unique_ptr<SolvableLevel> level = file ? SolvableLevel::Make(*file, shipped.towers, error) : nullptr;
    if (!level) return state.SkipWithError(error.c_str());
    uint64_t boards = 0;
    for (auto _ : state) {
        Solver::Result r = Solver::Solve(level->opening, AllShortest());
        boards += r.states;
        benchmark::DoNotOptimize(r.cells.data());
    }
    state.counters["boards/s"] = benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SolverBoardsPerSecond)->Unit(benchmark::kMillisecond);

// Placements checked and played by the model, the solver's inner step, on the hardest
// shipped level's opening board.
void BM_ModelPlacementsPerSecond(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    if (!shipped.error.empty()) return state.SkipWithError(shipped.error.c_str());
    const SolvableLevel* level = shipped.Hardest();
    const std::vector<int> moves = Solver::Moves(level->opening);
    if (moves.empty()) return state.SkipWithError("no placement to play");
    size_t i = 0;
    for (auto _ : state) {
        const int cell = moves[i++ % moves.size()];
        rules::Board next = rules::Rules::Play(level->opening, {rules::Board::X(cell), rules::Board::Y(cell)});
        benchmark::DoNotOptimize(next.cells.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ModelPlacementsPerSecond);

// solve on the hardest shipped level, as validate searches it (every shortest win counted).
void BM_SolveHardestShippedLevel(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    if (!shipped.error.empty()) return state.SkipWithError(shipped.error.c_str());
    const SolvableLevel* level = shipped.Hardest();
    state.SetLabel(level->file.scene);
    for (auto _ : state) benchmark::DoNotOptimize(Solver::Solve(level->opening, AllShortest()).states);
}
BENCHMARK(BM_SolveHardestShippedLevel)->Unit(benchmark::kMicrosecond);

// validate's searches of every shipped level on two threads.
void BM_ValidateSearchesTwoThreads(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    if (!shipped.error.empty()) return state.SkipWithError(shipped.error.c_str());
    for (auto _ : state) {
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < shipped.levels.size(); i = next++)
                benchmark::DoNotOptimize(Solver::Solve(shipped.levels[i]->opening, AllShortest()).states);
        };
        std::thread helper(work);
        work();
        helper.join();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * shipped.levels.size()));
}
BENCHMARK(BM_ValidateSearchesTwoThreads)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole command over the shipped catalogue with --jobs 2: content, searches, and every
// solution played through the game scene.
void BM_ValidateCommandTwoJobs(benchmark::State& state) {
    CatalogueValidation::Options options;
    options.assets = QUORVANE_ASSETS;
    options.jobs = 2;
    for (auto _ : state) {
        std::ostringstream out, err;
        if (CatalogueValidation::Run(options, out, err) != 0) return state.SkipWithError("validate failed");
    }
}
BENCHMARK(BM_ValidateCommandTwoJobs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// generate: candidates found per minute from a 3-tower idea.
void BM_GenerateCandidatesPerMinute(benchmark::State& state) {
    Shipped& shipped = Shipped::Get();
    if (!shipped.error.empty()) return state.SkipWithError(shipped.error.c_str());
    LevelGenerator::Idea idea;
    idea.towers = 3;
    idea.tries = 500;
    idea.keep = 1000;
    uint64_t candidates = 0;
    for (auto _ : state) {
        candidates += LevelGenerator::Generate(idea, shipped.towers).size();
        ++idea.seed;
    }
    state.counters["candidates/min"] =
        benchmark::Counter(static_cast<double>(candidates) * 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GenerateCandidatesPerMinute)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
