// One placement settled through the game scene, on the busy board of rules_bench and
// board_bench (one tower whose spread reaches a mine, the mines chaining over all 20 tiles,
// four houses counting): the move command picks the offered tower at the tray's button, it lands,
// the level controller builds it, its spread and the mines play out and the turn runs until the
// next tower would be offered. Headless and fast-forwarded, as `quorvane sim` plays; opening the
// level between placements is not counted. Compare with BM_ApplyOnBusyBoard of rules_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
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

} // namespace

BENCHMARK_MAIN();
