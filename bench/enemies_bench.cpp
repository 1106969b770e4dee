// One placement settled headless on a winter level with two creeps and a worm, beside the same
// placement on a plain level: the move command picks the offered tower, it lands, its power
// spreads, the wind pushes the resources, the creep spreads and the worm eats its way along, and
// the turn runs until the next tower would be offered (fast-forwarded, as `quorvane sim` plays;
// opening the level is not counted). BM_ApplyWinter / BM_ApplyPlain play the same placement
// through the board model alone.
#include <benchmark/benchmark.h>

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

const char* kWinter = R"({
  "format": 1, "scene": "BenchWinter", "settings": { "towers": [2, 2], "windDirection": [1, 0] },
  "resources": ["E . E . .", ". E . . E", "E E . . .", ". . E . E"],
  "pieces": [
    { "kind": "house", "at": [0, 3], "needs": [1] },
    { "kind": "house", "at": [4, 3], "needs": [1] },
    { "kind": "creep", "at": [4, 0] },
    { "kind": "creep", "at": [2, 3] },
    { "kind": "worm", "at": [3, 1], "cells": [[3, 1], [3, 0]] }
  ]
})";

const char* kPlain = R"({
  "format": 1, "scene": "BenchPlain", "settings": { "towers": [2, 2] },
  "resources": ["E . E . .", ". E . . E", "E E . . .", ". . E . E"],
  "pieces": [
    { "kind": "house", "at": [0, 3], "needs": [1] },
    { "kind": "house", "at": [4, 3], "needs": [1] }
  ]
})";

// The side tower on (1, 1) spreads along row 1 in both cases.
constexpr int kX = 1, kY = 1;

std::filesystem::path Write(const char* name, const char* text) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quorvane-" + std::string(name) + "-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    return file;
}

void PlacementSettled(benchmark::State& state, const char* name, const char* text) {
    const auto file = Write(name, text);
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = file.string();
    int turn = 0;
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

        PlaceTower(kX, kY).Execute(*gm);
        sim->Settle();

        state.PauseTiming();
        turn = gm->turnId;
        sim.reset();
        state.ResumeTiming();
    }
    state.counters["turns"] = turn;
    state.SetItemsProcessed(state.iterations());
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

void Apply(benchmark::State& state, const char* name, const char* text) {
    const auto file = Write(name, text);
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = file.string();
    auto sim = std::make_unique<Simulator>(options);
    std::string error;
    const bool opened = sim->Open(error);
    std::error_code ec;
    std::filesystem::remove(file, ec);
    const Tileset* board = opened && sim->Manager() ? sim->Manager()->tileset.get() : nullptr;
    if (!board || !board->model) {
        state.SkipWithError(error.empty() ? "the level opened without a board model" : error.c_str());
        return;
    }
    const rules::Board opening = board->model->now();
    rules::TurnEvents events;
    for (auto _ : state) {
        rules::Board after = rules::Rules::Apply(opening, rules::Placement{kX, kY}, events);
        benchmark::DoNotOptimize(after);
    }
    state.counters["events"] = events.size();
    state.SetItemsProcessed(state.iterations());
}

void BM_PlacementSettledWinter(benchmark::State& state) { PlacementSettled(state, "winter", kWinter); }
void BM_PlacementSettledPlain(benchmark::State& state) { PlacementSettled(state, "plain", kPlain); }
void BM_ApplyWinter(benchmark::State& state) { Apply(state, "winter-model", kWinter); }
void BM_ApplyPlain(benchmark::State& state) { Apply(state, "plain-model", kPlain); }

BENCHMARK(BM_PlacementSettledWinter)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlacementSettledPlain)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ApplyWinter);
BENCHMARK(BM_ApplyPlain);

} // namespace

BENCHMARK_MAIN();
