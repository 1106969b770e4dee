/*
 * Runs `quorvane generate` and checks what it leaves on disk against the game's other commands.
 * The first test makes candidates in a scratch folder, then takes each level file through `solve`,
 * its stored solution and a simulated play, so the commands must agree with one another. The
 * second checks that arguments it cannot use end with status 2 and are named in the error output.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

namespace {

namespace fs = simrun::fs;
using simrun::Json;

// With exceptions off, text that does not parse gives a discarded value instead of throwing, and
// so does a file that cannot be opened; the is_object() check on each level catches both.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
}

// Every candidate written is a level the game reads, whose one shortest win uses every tower
// of its tray, as solve finds it on its own, and whose stored solution is that win.
TEST(GenerateCommandTest, EveryCandidateIsAPuzzleWithOneShortestWin) {
    fs::path folder = simrun::Scratch("generate");
    simrun::Result r = simrun::Quorvane(
        "generate", {"--towers", "3", "--seed", "5", "--tries", "1500", "--keep", "3", "--out", folder.string()});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("# 1. "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" candidates from 1500 boards"), std::string::npos) << r.out;
    int candidates = 0;
    for (const auto& entry : fs::directory_iterator(folder / "levels")) {
        ++candidates;
        const Json level = ReadJson(entry.path());
        ASSERT_TRUE(level.is_object()) << entry.path();
        int towers = 0;
        // A negative entry is not counted as a tower: [0, 2, -1] would count as two.
        for (const Json& type : level["settings"]["towers"]) towers += type.get<int>() >= 0 ? 1 : 0;
        EXPECT_EQ(towers, 3) << entry.path();

        simrun::Result solved = simrun::Quorvane("solve", {"--level", entry.path().string(), "--json", "--all"});
        ASSERT_EQ(solved.status, 0) << entry.path() << solved.err;
        const Json& answer = solved.lines.at(0);
        EXPECT_EQ(answer["solutionCount"], 1) << entry.path();
        EXPECT_EQ(answer["moves"], towers) << entry.path() << ": a shorter win than the tray";
        // A solution has the same file name as its level, in the folder beside `levels`.
        const Json stored = ReadJson(folder / "solutions" / entry.path().filename());
        EXPECT_EQ(stored["actions"], answer["actions"]) << entry.path();

        // And the win plays to the end in the game scene.
        simrun::Result played = simrun::Sim({"--level", entry.path().string(), "--actions", answer["actions"].get<std::string>()});
        EXPECT_TRUE(played.lines.at(0)["won"].get<bool>()) << entry.path();
    }
    // Guards the loop too: with no level files its checks would pass without running.
    EXPECT_EQ(candidates, 3);
    fs::remove_all(folder);
}

TEST(GenerateCommandTest, RefusesAnIdeaItCannotLayOut) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    };
    // Each case pairs refused arguments with the text that the error must contain.
    const Case cases[] = {
        {{"--pieces", "rocks,worm"}, "'worm'"},
        {{"--types", "0,3"}, "tower type 3"},
        {{"--towers", "6"}, "--towers"},
    };
    for (const Case& c : cases) {
        simrun::Result r = simrun::Quorvane("generate", c.args);
        EXPECT_EQ(r.status, 2) << c.named;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    }
}

} // namespace
