// One player tower placed on a busy board: its spread reaches a mine, and the mines chain over
// all 20 tiles, powering the houses among them (each house hears several deliveries, flashes,
// lights or shakes its markers). Headless, fast-forwarded, with the game's own template files.
// The figure of interest is the CPU time per placement, until every effect of it has ended;
// loading and settling the level between placements is not counted.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "bench/PlacementBench.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "game/GameContent.h"
#include "game/board/BoardTemplates.h"
#include "game/board/HouseScript.h"
#include "game/board/LevelBuilder.h"
#include "game/board/LevelFile.h"
#include "game/board/Tile.h"
#include "game/board/Tileset.h"
#include "game/level/GameManager.h"

namespace {

void BM_PlayerTowerOverChainingMines(benchmark::State& state) {
    qv::Engine engine{qv::EngineOptions{.logToStderr = false, .readEnvironment = false}};
    if (!GameContent::Prepare(engine, QUORVANE_ASSETS)) {
        state.SkipWithError("the board's content did not load");
        return;
    }
    BoardTemplates templates;
    std::string error;
    if (!BoardTemplates::Load(engine.System<qv::ContentLibrary>(), templates, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::optional<LevelFile> level = LevelFile::Parse(placement_bench::BusyBoardLevel(), "busy.json", error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    qv::GameObject* controller = qv::GameObject::Create("GameManager");
    qv::Object::DontDestroyOnLoad(controller);
    auto* gm = controller->AddComponent<GameManager>();
    templates.ApplyTo(*gm);
    engine.scenes.RegisterScene("Busy", [&](qv::Scene&) {
        std::string e;
        return LevelBuilder::Build(*level, templates, e) != nullptr;
    });
    qv::HeadlessRunner runner(engine, qv::HeadlessRunner::Mode::FastForward);

    int poweredHouses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.scenes.LoadSceneNow("Busy");
        gm->TakeLevelSettings();
        runner.RunFor(1.2); // the level's set-up and its silent first second
        Tileset* board = qv::GameObject::FindWithTag("Tileset")->GetComponent<Tileset>();
        Tile* start = board->GetTileAt(0, 0, false);
        state.ResumeTiming();

        qv::GameObject* tower = qv::Object::Instantiate(*templates.towers[0]);
        float d = start->Build(*tower);
        runner.RunFor(d + 1.1); // the spread, the new resources and the flashes' end

        state.PauseTiming();
        poweredHouses = 0;
        for (qv::GameObject* h : qv::GameObject::FindGameObjectsWithTag("House"))
            if (h->GetComponent<HouseScript>()->powered) ++poweredHouses;
        state.ResumeTiming();
    }
    state.counters["powered_houses"] = poweredHouses;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlayerTowerOverChainingMines)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
