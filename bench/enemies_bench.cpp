// One placement settled headless on a winter level with two creeps and a worm, beside the same
// placement on a plain level: the move command picks the offered tower, it lands, its power
// spreads, the wind pushes the resources, the creep spreads and the worm eats its way along, and
// the turn runs until the next tower would be offered (fast-forwarded, as `quorvane sim` plays;
// opening the level is not counted). BM_ApplyWinter / BM_ApplyPlain play the same placement
// through the board model alone.
#include <benchmark/benchmark.h>

#include "bench/PlacementBench.h"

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

void PlacementSettled(benchmark::State& state, const char* name, const char* text) {
    int turn = 0;
    placement_bench::PlacementSettled(state, name, text, kX, kY, [&](GameManager& gm) { turn = gm.turnId; });
    state.counters["turns"] = turn;
}

void Apply(benchmark::State& state, const char* name, const char* text) {
    placement_bench::ApplyOnTheScenesBoard(state, name, text, kX, kY, [](const rules::Board&) {});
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
