#pragma once

// What the placement benchmarks share: the busy board, a level written to a file of its own, and
// one placement measured through the game scene or through the board model the scene holds.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "game/board/Tileset.h"
#include "game/level/GameManager.h"
#include "game/level/PlaceTower.h"
#include "game/rules/Rules.h"
#include "game/sim/Simulator.h"

namespace placement_bench {

// The busy board: the tower on the energy at (0, 0) spreads to a mine, the mines chain over all
// 20 tiles and four houses count what reaches them. `towers` is the level's tray.
inline std::string BusyBoardLevel(std::string_view towers = "[0, -1, -1, -1, -1]") {
    return R"({
  "format": 1, "scene": "Busy", "settings": { "towers": )" + std::string(towers) + R"( },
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
}

// A level text in a file of its own in the temporary folder, removed again with this object.
class LevelFileOnDisk {
public:
    LevelFileOnDisk(const std::string& name, const std::string& text)
        : path_(std::filesystem::temp_directory_path() /
                ("quorvane-" + name + "-" + std::to_string(::getpid()) + ".json")) {
        std::ofstream(path_) << text;
    }
    ~LevelFileOnDisk() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    LevelFileOnDisk(const LevelFileOnDisk&) = delete;
    LevelFileOnDisk& operator=(const LevelFileOnDisk&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The level opened headless in the game scene, as `quorvane sim` opens it; none, with the error.
inline std::unique_ptr<Simulator> OpenLevel(const std::filesystem::path& file, std::string& error) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = file.string();
    auto sim = std::make_unique<Simulator>(options);
    if (!sim->Open(error)) return nullptr;
    return sim;
}

// Each iteration places the offered tower on (x, y) through the move command and runs the turn
// until the next tower would be offered, fast-forwarded; opening the level before and `after`
// (which reads the level's figures from its manager) are not counted.
template <class After>
void PlacementSettled(benchmark::State& state, const std::string& name, const std::string& text, int x, int y,
                      After after) {
    const LevelFileOnDisk file(name, text);
    for (auto _ : state) {
        state.PauseTiming();
        std::string error;
        std::unique_ptr<Simulator> sim = OpenLevel(file.path(), error);
        if (!sim) {
            state.SkipWithError(error.c_str());
            break;
        }
        GameManager* gm = sim->Manager();
        state.ResumeTiming();

        PlaceTower(x, y).Execute(*gm);
        sim->Settle();

        state.PauseTiming();
        after(*gm);
        sim.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

// The same placement through the board model alone, on the board the scene's board component
// holds for the level once it has opened: Rules::Apply checks and plays it with its events, and
// `after` looks at each board it gives, both counted.
template <class After>
void ApplyOnTheScenesBoard(benchmark::State& state, const std::string& name, const std::string& text, int x, int y,
                           After after) {
    std::string error;
    std::unique_ptr<Simulator> sim = OpenLevel(LevelFileOnDisk(name, text).path(), error);
    const Tileset* board = sim && sim->Manager() ? sim->Manager()->tileset.get() : nullptr;
    if (!board || !board->model) {
        state.SkipWithError(error.empty() ? "the level opened without a board model" : error.c_str());
        return;
    }
    const rules::Board opening = board->model->now();
    const rules::Placement move{x, y};
    rules::TurnEvents events;
    for (auto _ : state) {
        rules::Board played = rules::Rules::Apply(opening, move, events);
        benchmark::DoNotOptimize(played);
        after(played);
    }
    state.counters["events"] = events.size();
    state.SetItemsProcessed(state.iterations());
}

} // namespace placement_bench
