#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "game/sim/Simulator.h"

// Replay cases: tests/replays/*.json, each a level, an action script and the parts of the final
// state that must come out. Every case is played through the same path as `quorvane sim`.
//
//   { "level": "assets/levels/LVL0.json" (from the project's root) | "scene": "LVL0",
//     "actions": "place 2 1; undo", "fixedStep": false, "platform": "desktop", "seed": 1,
//     "pointer": false (true: place drags with the pointer, for cases about the drag itself),
//     "expect": { "won": true, "turn": 1, "board": [...], "houses": [...],
//                 "log": ["lines that must appear, in this order"] } }

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kRoot = fs::path(QUORVANE_ASSETS).parent_path();

std::vector<std::string> Lines(const Json& j) {
    std::vector<std::string> out;
    std::istringstream in(j.dump(2));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Expected and actual, one beside the other.
std::string SideBySide(const std::string& key, const Json& expected, const Json& actual) {
    std::vector<std::string> left = Lines(expected), right = Lines(actual);
    size_t width = 8;
    for (const auto& l : left) width = std::max(width, l.size());
    std::ostringstream out;
    out << "  \"" << key << "\"\n  " << std::string("expected") << std::string(width - 8 + 3, ' ') << "actual\n";
    for (size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        std::string l = i < left.size() ? left[i] : "", r = i < right.size() ? right[i] : "";
        out << "  " << l << std::string(width - l.size(), ' ') << (l == r ? " | " : " # ") << r << "\n";
    }
    return out.str();
}

// Whether every expected line appears in the log, in order.
bool LogHasInOrder(const Json& expected, const Json& log) {
    size_t at = 0;
    for (const auto& line : expected) {
        while (at < log.size() && log[at] != line) ++at;
        if (at == log.size()) return false;
        ++at;
    }
    return true;
}

// Plays one case; an empty string when it holds, else what differs.
std::string Play(const fs::path& file) {
    std::ifstream in(file);
    Json c = Json::parse(in, nullptr, false);
    if (c.is_discarded() || !c.is_object() || !c.contains("expect") || !c["expect"].is_object())
        return "not a replay case (an object with \"expect\")";
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    if (c.contains("level")) options.levelFile = (kRoot / c["level"].get<std::string>()).string();
    if (c.contains("scene")) options.scene = c["scene"].get<std::string>();
    options.actions = c.value("actions", "");
    options.fixedStep = c.value("fixedStep", false);
    options.pointer = c.value("pointer", false);
    options.seed = c.value("seed", 1);
    if (c.contains("platform") && !qv::Application::ParsePlatform(c["platform"].get<std::string>(), options.platform))
        return "unknown platform";
    const Json& expect = c["expect"];
    options.log = expect.contains("log");
    options.progress = expect.contains("progress");

    std::ostringstream out, err;
    int status = Simulator::Run(options, out, err);
    if (status != 0) return "sim exited with " + std::to_string(status) + ": " + err.str();
    Json state = Json::parse(out.str(), nullptr, false);
    if (state.is_discarded()) return "the output is not one JSON object:\n" + out.str();

    std::string diff;
    // Every case ends settled unless it says otherwise.
    if (!expect.contains("settled") && state.value("settled", false) != true) diff += "  the run did not settle\n";
    for (const auto& [key, value] : expect.items()) {
        if (!state.contains(key)) {
            diff += "  \"" + key + "\" is missing from the state\n";
            continue;
        }
        bool same = key == "log" ? LogHasInOrder(value, state[key]) : state[key] == value;
        if (!same) diff += SideBySide(key, value, state[key]);
    }
    return diff;
}

// The case files' names, sorted.
std::vector<std::string> ReplayCases() {
    std::vector<std::string> cases;
    for (const auto& entry : fs::directory_iterator(kRoot / "tests" / "replays"))
        if (entry.path().extension() == ".json") cases.push_back(entry.path().filename().string());
    std::sort(cases.begin(), cases.end());
    return cases;
}

// The case's file name as a test name: letters, digits and '_' only.
std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = fs::path(info.param).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// One test case per file, so that ctest runs and filters them one by one.
class ReplayTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ReplayTest, PlaysAsRecorded) {
    std::string diff = Play(kRoot / "tests" / "replays" / GetParam());
    EXPECT_TRUE(diff.empty()) << GetParam() << ":\n" << diff;
}

INSTANTIATE_TEST_SUITE_P(Case, ReplayTest, ::testing::ValuesIn(ReplayCases()), CaseName);

} // namespace
