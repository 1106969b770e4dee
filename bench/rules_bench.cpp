// Placements through the board model on the busy board of board_bench (one tower whose spread
// reaches a mine, the mines chaining over all 20 tiles, four houses counting): each iteration
// checks and applies one placement on the opening board, as a solver does. One core; compare
// with BM_PlayerTowerOverChainingMines of board_bench, the same placement settled in the scene.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "bench/PlacementBench.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Rules.h"

namespace {

// The busy board's level and opening board, made once with the game's tower templates.
struct BusyBoard {
    rules::LevelRules level;
    rules::Board opening;
    std::string error;

    BusyBoard() {
        qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
        BoardTemplates templates;
        std::optional<LevelFile> file = LevelFile::Parse(placement_bench::BusyBoardLevel(), "busy.json", error);
        if (!GameContent::Prepare(engine, QUORVANE_ASSETS)) error = "the board's content did not load";
        else if (file && BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error))
            BoardModelBuilder::Build(*file, templates, 0.6f, 1.2f, level, opening, error);
    }
    static const BusyBoard& Get() {
        static const BusyBoard board;
        return board;
    }
};

void BM_ApplyOnBusyBoard(benchmark::State& state) {
    const BusyBoard& busy = BusyBoard::Get();
    if (!busy.error.empty()) {
        state.SkipWithError(busy.error.c_str());
        return;
    }
    const rules::Board& opening = busy.opening;
    rules::TurnEvents events;
    const rules::Placement move{0, 0};
    int powered = 0;
    for (auto _ : state) {
        rules::Board after = rules::Rules::Apply(opening, move, events);
        benchmark::DoNotOptimize(after);
        powered = 0;
        for (int h = 0; h < after.houseCount; ++h) powered += after.HousePowered(h) ? 1 : 0;
    }
    state.counters["events"] = events.size();
    state.counters["powered_houses"] = powered;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyOnBusyBoard);

// The same placement without the turn's events, as the solver plays it.
void BM_PlayOnBusyBoard(benchmark::State& state) {
    const BusyBoard& busy = BusyBoard::Get();
    if (!busy.error.empty()) {
        state.SkipWithError(busy.error.c_str());
        return;
    }
    const rules::Placement move{0, 0};
    for (auto _ : state) {
        rules::Board after = rules::Rules::Play(busy.opening, move);
        benchmark::DoNotOptimize(after);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayOnBusyBoard);

// Every placement the first tower of a shipped level allows (refused ones included), played
// from its opening board: the moves a search makes at its first step.
void BM_PlayEveryFirstMoveOfLVL7(benchmark::State& state) {
    qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
    BoardTemplates templates;
    std::string error;
    std::optional<LevelFile> file = LevelFile::Read(std::string(QUORVANE_ASSETS) + "/levels/LVL7.json", error);
    rules::LevelRules level;
    rules::Board opening;
    if (!file || !GameContent::Prepare(engine, QUORVANE_ASSETS) ||
        !BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error) ||
        !BoardModelBuilder::Build(*file, templates, 0.6f, 1.2f, level, opening, error)) {
        state.SkipWithError(error.empty() ? "the level did not load" : error.c_str());
        return;
    }
    for (auto _ : state)
        for (int cell = 0; cell < rules::Board::kCells; ++cell) {
            rules::Board after = rules::Rules::Play(opening, rules::Placement{rules::Board::X(cell), rules::Board::Y(cell)});
            benchmark::DoNotOptimize(after);
        }
    state.SetItemsProcessed(state.iterations() * rules::Board::kCells);
}
BENCHMARK(BM_PlayEveryFirstMoveOfLVL7);

} // namespace

BENCHMARK_MAIN();
