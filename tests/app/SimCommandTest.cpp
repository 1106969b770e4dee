#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/SimRun.h"

// `quorvane sim` as a user runs it: arguments, exit status, standard output and error.

namespace {

using namespace simrun;

const std::string kLevels = std::string(QUORVANE_ASSETS) + "/levels/";

TEST(SimCommandTest, BadArgumentsAndBadContentExitWithTwoAndSayWhy) {
    fs::path dir = Scratch("bad");
    std::ofstream(dir / "broken.json") << R"({"format": 1, "scene": "B", "settings": {}, "resources": [". . . . ."]})";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {{}, "--level"},
        {{"--level", kLevels + "LVL0.json", "--scene", "LVL0"}, "exactly one"},
        {{"--scene", "LVL0", "--frobnicate", "1"}, "--frobnicate"},
        {{"--scene", "LVL0", "--seed", "minus"}, "--seed"},
        {{"--scene", "LVL0", "--platform", "toaster"}, "--platform"},
        {{"--scene", "LVL0", "--actions", "place 1 1; fly"}, "fly"},
        {{"--scene", "NOSUCHLEVEL"}, "NOSUCHLEVEL"},
        {{"--level", (dir / "broken.json").string()}, "broken.json"},
        {{"--level", (dir / "absent.json").string()}, "absent.json"},
        {{"--scene", "LVL0", "--catalogue", (dir / "broken.json").string()}, "broken.json"},
    };
    for (const Case& c : cases) {
        Result r = Sim(c.args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << shown << "\nstderr: " << r.err;
        EXPECT_TRUE(r.out.empty()) << shown << "\nstdout: " << r.out;
    }
    fs::remove_all(dir);
}

TEST(SimCommandTest, HelpListsEveryOptionAndExitsWithZero) {
    Result r = Sim({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* option : {"--level", "--scene", "--actions", "--trace", "--log", "--progress", "--seed",
                               "--fixed-step", "--platform", "--data-dir", "--catalogue", "--levels"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST(SimCommandTest, ARunPrintsOneStateWithEveryKeyAndATraceOnePerAction) {
    Result r = Sim({"--scene", "LVL0", "--actions", "place 1 2; undo; place 2 1", "--log"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    const Json& s = r.lines[0];
    for (const char* key : {"format", "scene", "action", "settled", "time", "won", "turn", "built", "offered",
                            "board", "tiles", "houses", "mines", "log"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["format"], 1);
    EXPECT_EQ(s["scene"], "LVL0");
    EXPECT_EQ(s["action"], "place 2 1");
    EXPECT_EQ(s["won"], true);
    EXPECT_EQ(s["settled"], true);
    EXPECT_FALSE(s.contains("progress"));

    Result t = Sim({"--scene", "LVL0", "--actions", "place 1 2; undo; place 2 1", "--trace"});
    ASSERT_EQ(t.status, 0) << t.err;
    ASSERT_EQ(t.lines.size(), 4u) << t.out;
    const char* actions[] = {"open", "place 1 2", "undo", "place 2 1"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(t.lines[i]["action"], actions[i]);
    EXPECT_EQ(t.lines[0]["offered"], 0) << "after opening the first tower is offered";
    EXPECT_EQ(t.lines[1]["built"], 1);
    EXPECT_EQ(t.lines[2]["built"], 0);
    EXPECT_EQ(t.lines[3]["board"], s["board"]) << "a trace ends where a plain run does";
    EXPECT_FALSE(t.lines[3].contains("log"));
}

TEST(SimCommandTest, ProgressIsKeptInTheGivenDataFolderAndALevelOfOnesOwnCanBePlayed) {
    fs::path data = Scratch("data");
    fs::path mine = Scratch("levels");
    // A campaign of one's own: two levels; after the first is won the game moves on to the second.
    std::ofstream(mine / "MINE0.json") << R"({"format": 1, "scene": "MINE0", "settings": {"levelName": "1", "towers": [0]},
        "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
        "pieces": [{"kind": "house", "at": [3, 1], "needs": [1]}]})";
    std::ofstream(mine / "MINE1.json") << R"({"format": 1, "scene": "MINE1", "settings": {"levelName": "2", "towers": [0]},
        "resources": [". . . . .", ". . . . .", ". . . . .", ". . E . ."],
        "pieces": [{"kind": "house", "at": [1, 0], "needs": [1]}]})";
    std::ofstream(mine / "catalogue.json") << R"({"format": 1,
        "levels": {"MINE0": {"levelNum": 0, "sceneName": "MINE0"}, "MINE1": {"levelNum": 1, "sceneName": "MINE1"}},
        "lists": {"main": ["MINE0", "MINE1"]}, "build": {"mainLevelList": "main"}, "app": {}})";
    Result r = Sim({"--scene", "MINE0", "--catalogue", (mine / "catalogue.json").string(), "--levels", mine.string(),
                    "--data-dir", data.string(), "--progress", "--actions", "place 2 1; wait 20"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    EXPECT_EQ(r.lines[0]["scene"], "MINE1");
    EXPECT_EQ(r.lines[0]["won"], false);
    EXPECT_EQ(r.lines[0]["progress"]["lastWonLevel"], 1);
    EXPECT_EQ(r.lines[0]["progress"]["towersBuild"], 1) << "every built tower is counted";
    bool saved = false;
    for (const auto& entry : fs::directory_iterator(data)) saved = saved || entry.path().extension() == ".dat";
    EXPECT_TRUE(saved) << "the save file is written in --data-dir";
    fs::remove_all(data);
    fs::remove_all(mine);
}

} // namespace
