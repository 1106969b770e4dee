/*
 * Starts the built program through the shell and judges it from outside: by exit status, standard
 * error and the JSON states on standard output. `Sim` does the running and hands back one parsed
 * state per output line, which the tests index by position. With `--trace` the opening state comes
 * first and one follows per action; without it the final state stands alone. Files a test writes
 * itself live in scratch folders that it makes before its runs and removes at its end.
 */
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
    // Serves three cases: as a level and as a catalogue it is refused for its content, and as
    // `--data-dir` for being a file at all.
    std::ofstream(dir / "broken.json") << R"({"format": 1, "scene": "B", "settings": {}, "resources": [". . . . ."]})";
    const std::string board = R"("resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."])";
    // 1e30 fits a double, so it passes the JSON parser and has to be caught by the range check on
    // the setting, unlike 1e400 below.
    std::ofstream(dir / "gale.json") << R"({"format": 1, "scene": "GALE", "settings": {"towers": [0], "windDirection": [1e30, 0]}, )"
                                     << board << "}";
    std::ofstream(dir / "cut.json") << "{\n  \"format\": 1,\n  \"scene\": \"CUT\",\n  }";
    // A number beyond a double's range is refused where it stands, in a level and in a catalogue.
    std::ofstream(dir / "overflow.json") << R"({"format": 1, "scene": "BIG", "settings": {"towers": [1e400]}})";
    // Byte 0xE9 is an accented e in Latin-1, but in UTF-8 it opens a three-byte sequence, which
    // the quote after it cannot continue. Counted from 1 it is the 59th byte of the line, the
    // column the message must give.
    std::ofstream(dir / "latin1.json") << "{\"format\": 1, \"scene\": \"L\", \"settings\": {\"levelName\": \"caf\xe9\"}}";
    fs::create_directories(dir / "folder.json");
    std::ofstream(dir / "twice.json") << R"({"format": 1, "levels": {"A": {"levelNum": 0, "sceneName": "LVL0"},
        "B": {"levelNum": 1, "sceneName": "LVL0"}}, "lists": {"main": ["A", "B"]}, "build": {"mainLevelList": "main"}})";
    struct Case {
        std::vector<std::string> args;
        std::string said;
    };
    // Rows that expect a line and column depend on the exact text written above: in overflow.json
    // the number starts at column 55, and a character added before it would move that. The empty
    // argument list is a bare `quorvane sim`.
    const Case cases[] = {
        // A level's content is checked before it is opened, and the message names the place.
        {{"--level", (dir / "gale.json").string()}, "gale.json: settings.windDirection: must be [x, y] with x from -4 to 4"},
        {{"--level", (dir / "cut.json").string()}, "cut.json: line 4, column 3: is not valid JSON"},
        {{"--level", (dir / "latin1.json").string()}, "latin1.json: line 1, column 59: is not UTF-8 text"},
        {{"--level", (dir / "folder.json").string()}, "folder.json: is a folder, not a level file"},
        {{"--scene", "LVL0", "--catalogue", (dir / "twice.json").string()},
         "twice.json: levels.B.sceneName: \"LVL0\" is already the scene of levels.A"},
        {{"--scene", "LVL0", "--catalogue", (dir / "cut.json").string()}, "cut.json: line 4, column 3: is not valid JSON"},
        {{"--level", (dir / "overflow.json").string()},
         "overflow.json: line 1, column 55: is not valid JSON (number overflow parsing '1e400')"},
        {{"--scene", "LVL0", "--catalogue", (dir / "overflow.json").string()},
         "overflow.json: line 1, column 55: is not valid JSON (number overflow parsing '1e400')"},
        // Each option once, except the level folders.
        {{"--scene", "LVL0", "--seed", "1", "--seed", "2"}, "--seed is given more than once"},
        {{"--scene", "LVL0", "--scene", "LVL1"}, "--scene is given more than once"},
        {{"--scene", "LVL0", "--log", "--log"}, "--log is given more than once"},
        {{"--scene", "LVL0", "--data-dir", (dir / "broken.json").string()}, "is a file, not a folder"},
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
    // The checks in this loop are not fatal, so a failing row neither hides the rows after it nor
    // keeps the folder from being removed.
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
    // Three actions give four lines: the opening state and one after each action.
    ASSERT_EQ(t.lines.size(), 4u) << t.out;
    const char* actions[] = {"open", "place 1 2", "undo", "place 2 1"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(t.lines[i]["action"], actions[i]);
    EXPECT_EQ(t.lines[0]["offered"], 0) << "after opening the first tower is offered";
    // `built` follows the towers that stand, not the placements made, so it is 1 here and back to
    // 0 after the undo.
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
    // Counting rows from the bottom, the E of MINE0 is at x 2, y 1, next to the house at [3, 1],
    // and one tower there wins. Waiting 20 s goes well past the 5 s after which the next level
    // opens.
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

// Each row gets a data folder of its own, so that one row's win cannot add to the numbers of the
// next. Both counters are checked every time: W0 must raise the winter pack to 1 and leave the
// main levels at 0.
TEST(SimCommandTest, AWinIsStoredTheMomentItIsDecidedAndOnlyForALevelOfTheCatalogue) {
    fs::path mine = Scratch("outside");
    // LVL0's board under a scene name that no catalogue holds, opened by file.
    std::ofstream(mine / "OUTSIDE.json") << R"({"format": 1, "scene": "OUTSIDE", "settings": {"levelName": "1", "towers": [0]},
        "resources": [". . . . .", ". E . . .", ". . E . .", ". . . . ."],
        "pieces": [{"kind": "house", "at": [1, 1], "needs": [1]}, {"kind": "house", "at": [3, 1], "needs": [1]}]})";
    const std::string campaign = std::string(QUORVANE_TEST_DATA) + "/campaign";
    struct Case {
        std::vector<std::string> args;
        const char* scene;  // where the run ends
        int lastWonLevel;   // the main levels won, as stored
        int winterProgress; // the winter pack's positions won, as stored
    };
    // The last two rows differ only in the wait: after 20 s a next level would have opened, and
    // the run must still be in OUTSIDE.
    const Case cases[] = {
        // Still celebrating (the next level opens 5 s later), and the win is already kept.
        {{"--scene", "LVL0", "--actions", "place 2 1"}, "LVL0", 1, 0},
        {{"--scene", "W0", "--catalogue", campaign + "/catalogue.json", "--levels", campaign + "/levels", "--actions",
          "place 2 1"},
         "W0", 0, 1},
        // A level outside the catalogue has no place in the campaign: its win stores nothing.
        {{"--level", (mine / "OUTSIDE.json").string(), "--actions", "place 2 1"}, "OUTSIDE", 0, 0},
        {{"--level", (mine / "OUTSIDE.json").string(), "--actions", "place 2 1; wait 20"}, "OUTSIDE", 0, 0},
    };
    for (const Case& c : cases) {
        fs::path data = Scratch("stored");
        std::vector<std::string> args = c.args;
        // The `progress` and `log` keys read below are there only when asked for, so these options
        // go to every row.
        for (const std::string& a : {std::string("--progress"), std::string("--log"), std::string("--data-dir"), data.string()})
            args.push_back(a);
        Result r = Sim(args);
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.lines.size(), 1u) << r.out;
        const Json& state = r.lines[0];
        EXPECT_EQ(state["scene"], c.scene);
        EXPECT_EQ(state["won"], true);
        EXPECT_EQ(state["progress"]["lastWonLevel"], c.lastWonLevel);
        EXPECT_EQ(state["progress"]["packs"]["winter"], c.winterProgress);
        // Winning a level outside the catalogue must not make the log complain of a missing pack,
        // and the catalogue's own levels must not either.
        for (const auto& line : state["log"])
            EXPECT_EQ(line.get<std::string>().find("Level pack not found"), std::string::npos) << line;
        fs::remove_all(data);
    }
    fs::remove_all(mine);
}

TEST(SimCommandTest, FixedStepsKeepTimeOverTwoMinutesOfWaiting) {
    // Summed in a float, 7200 frames of 1/60 s come to 120.011 s (an hour to 3597.2 s).
    Result r = Sim({"--scene", "LVL0", "--fixed-step", "--trace", "--actions", "wait 120"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 2u) << r.out;
    // Subtracting the opening state's time leaves the wait alone, whatever time the level took to
    // open.
    const double waited = r.lines[1]["time"].get<double>() - r.lines[0]["time"].get<double>();
    // The bound is smaller than one frame (1/60 s, about 0.0167 s) and than the 0.011 s drift of a
    // float sum, so a frame too many or too few fails as surely as lost precision.
    EXPECT_NEAR(waited, 120.0, 0.0015);
}

} // namespace
