// One placement settled through the game scene, on the busy board of rules_bench and
// board_bench (one tower whose spread reaches a mine, the mines chaining over all 20 tiles,
// four houses counting): the move command picks the offered tower at the tray's button, it lands,
// the level controller builds it, its spread and the mines play out and the turn runs until the
// next tower would be offered. Headless and fast-forwarded, as `quorvane sim` plays; opening the
// level between placements is not counted. BM_ApplyOnTheScenesBoard plays the same placement
// through the board model alone, on the very board the scene holds, for the figure beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/rules/Rules.h"
#include "game/sim/Simulator.h"

namespace {

const char* kBusyBoard = R"({
  "format": 1, "scene": "Busy", "settings": { "towers": [0, 0, -1, -1, -1] },
  "resources": [". . . . .", ". . . . .", ". . . . .", "E . . . ."],
  "pieces": [
    { "kind": "house", "at": [0, 3], "needs": [1, 1, 1] },
    { "kind": "house", "at": [2, 2], "needs": [1, -1] },
    { "kind": "house", "at": [4, 3], "needs": [1] },
    { "kind": "house", "at": [4, 0], "needs": [-1, 1, 1], "size": 3 },
    { "kind": "mine", "at": [0, 1] }, { "kind": "mine", "at": [0, 2] },
    { "kind": "mine", "at": [1, 0] }, { "kind": "mine", "at": [1, 1] },
    { "kind": "mine", "at": [1, 2] }, { "kind": "mine", "at": [1, 3] },
    { "kind": "mine", "at": [2, 0] }, { "kind": "mine", "at": [2, 1] },
    { "kind": "mine", "at": [2, 3] }, { "kind": "mine", "at": [3, 0] },
    { "kind": "mine", "at": [3, 1] }, { "kind": "mine", "at": [3, 2] },
    { "kind": "mine", "at": [3, 3] }, { "kind": "mine", "at": [4, 1] },
    { "kind": "mine", "at": [4, 2] }
  ]
})";

void BM_PlacementSettledThroughTheScene(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("quorvane-busy-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << kBusyBoard;
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = file.string();

    int built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto sim = std::make_unique<Simulator>(options);
        std::string error;
        if (!sim->Open(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        GameManager* gm = sim->Manager();
        state.ResumeTiming();

        PlaceTower(0, 0).Execute(*gm);
        sim->Settle();

        state.PauseTiming();
        built = static_cast<int>(gm->buildTowers.size());
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["built"] = built;
    state.SetItemsProcessed(state.iterations());
    std::error_code ec;
    fs::remove(file, ec);
}
BENCHMARK(BM_PlacementSettledThroughTheScene)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same placement through the board model alone, on the board the scene's board component
// holds for the busy level once it has opened: Rules::Apply checks and plays it with its events,
// on one core. Beside the scene's figure above, this is what a solver or a hint pays per move.
void BM_ApplyOnTheScenesBoard(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("quorvane-busy-model-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << kBusyBoard;
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = file.string();
    auto sim = std::make_unique<Simulator>(options);
    std::string error;
    const bool opened = sim->Open(error);
    std::error_code ec;
    fs::remove(file, ec);
    GameManager* gm = opened ? sim->Manager() : nullptr;
    const Tileset* board = gm ? gm->tileset.get() : nullptr;
    if (!board || !board->model) {
        state.SkipWithError(error.empty() ? "the busy level opened without a board model" : error.c_str());
        return;
    }
    const rules::Board opening = board->model->now();
    const rules::Placement move{0, 0};
    rules::TurnEvents events;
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
BENCHMARK(BM_ApplyOnTheScenesBoard);

} // namespace

BENCHMARK_MAIN();
