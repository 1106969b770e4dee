// Placements through the board model on the busy board of board_bench (one tower whose spread
// reaches a mine, the mines chaining over all 20 tiles, four houses counting): each iteration
// checks and applies one placement on the opening board, as a solver does. One core; compare
// with BM_PlayerTowerOverChainingMines of board_bench, the same placement settled in the scene.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "game/board/BoardModelBuilder.h"
#include "game/board/BoardTemplates.h"
#include "game/board/LevelFile.h"
#include "game/rules/Rules.h"

namespace {

const char* kBusyBoard = R"({
  "format": 1, "scene": "Busy", "settings": { "towers": [0, -1, -1, -1, -1] },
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

void BM_ApplyOnBusyBoard(benchmark::State& state) {
    qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
    if (!GameContent::Prepare(engine, QUORVANE_ASSETS)) {
        state.SkipWithError("the board's content did not load");
        return;
    }
    BoardTemplates templates;
    std::string error;
    std::optional<LevelFile> level = LevelFile::Parse(kBusyBoard, "busy.json", error);
    rules::LevelRules levelRules;
    rules::Board opening;
    if (!level || !BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error) ||
        !BoardModelBuilder::Build(*level, templates, 0.6f, 1.2f, levelRules, opening, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rules::TurnEvents events;
    const rules::Placement move{0, 0};
    int powered = 0;
    for (auto _ : state) {
        rules::Board after = rules::Rules::Apply(opening, move, events);
        benchmark::DoNotOptimize(after);
        powered = after.IsWon() ? 4 : 0;
    }
    state.counters["events"] = events.size();
    state.counters["won"] = powered == 4 ? 1 : 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ApplyOnBusyBoard);

} // namespace

BENCHMARK_MAIN();
