// One placement settled through the game scene, on the busy board of rules_bench and
// board_bench (one tower whose spread reaches a mine, the mines chaining over all 20 tiles,
// four houses counting): the move command picks the offered tower at the tray's button, it lands,
// the level controller builds it, its spread and the mines play out and the turn runs until the
// next tower would be offered. Headless and fast-forwarded, as `quorvane sim` plays; opening the
// level between placements is not counted. BM_ApplyOnTheScenesBoard plays the same placement
// through the board model alone, on the very board the scene holds, for the figure beside it.
#include <benchmark/benchmark.h>

#include "bench/PlacementBench.h"

namespace {

void BM_PlacementSettledThroughTheScene(benchmark::State& state) {
    int built = 0;
    placement_bench::PlacementSettled(state, "busy", placement_bench::BusyBoardLevel("[0, 0, -1, -1, -1]"), 0, 0,
                                      [&](GameManager& gm) { built = static_cast<int>(gm.buildTowers.size()); });
    state.counters["built"] = built;
}
BENCHMARK(BM_PlacementSettledThroughTheScene)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same placement through the board model alone, on the board the scene's board component
// holds for the busy level once it has opened: Rules::Apply checks and plays it with its events,
// on one core. Beside the scene's figure above, this is what a solver or a hint pays per move.
void BM_ApplyOnTheScenesBoard(benchmark::State& state) {
    int powered = 0;
    placement_bench::ApplyOnTheScenesBoard(state, "busy-model", placement_bench::BusyBoardLevel("[0, 0, -1, -1, -1]"),
                                           0, 0, [&](const rules::Board& after) {
                                               powered = 0;
                                               for (int h = 0; h < after.houseCount; ++h)
                                                   powered += after.HousePowered(h) ? 1 : 0;
                                           });
    state.counters["powered_houses"] = powered;
}
BENCHMARK(BM_ApplyOnTheScenesBoard);

} // namespace

BENCHMARK_MAIN();
