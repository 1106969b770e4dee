/*
 * Plays a level in separate runs that share a data folder and checks what one run leaves for the
 * next. The link between them is the history file: one run stops with a move made, the tests look
 * at the file or put altered text in its place, and the opening state of a later run shows whether
 * the moves were taken up. Runs of LVL3 are traced, so state 0 is the one right after opening and
 * the others follow the actions in order. The data folders remove themselves, also when a fatal
 * check ends a test early.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/SimRun.h"

// A level left in the middle goes on in the next run with the same data folder, as the built
// `quorvane sim` shows it. LVL3 is won by "place 2 1; place 2 3"; its bottom row is unpowered.

namespace {

using namespace simrun;

const char* kHistory = "turn-history.json";

// An empty action list yields just the opening state, which is how the tests ask whether a run
// resumed. `--log` and `--progress` have to stay, as checks below read both keys.
Result PlayLVL3(const fs::path& data, const std::string& actions) {
    return Sim({"--scene", "LVL3", "--data-dir", data.string(), "--trace", "--log", "--progress", "--actions", actions});
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

std::vector<std::string> HistoryLines(const Json& state) {
    std::vector<std::string> lines;
    for (const Json& line : state["log"])
        if (line.get<std::string>().find("Turn history") != std::string::npos) lines.push_back(line.get<std::string>());
    return lines;
}

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// `rfind` from position 0 can match only at the start of the name, which makes this a prefix test.
bool Has(const std::vector<std::string>& names, const std::string& prefix) {
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

// The tiles with the level's strawberry left out: a strawberry taken by a tower stays taken when
// the tower is undone, as it is saved the moment it is found.
Json WithoutStrawberry(Json tiles) {
    // `tiles` came by value, so the caller's state keeps its strawberry. The other names keep
    // their order, which matters because JSON arrays compare element by element.
    for (Json& tile : tiles) {
        Json kept = Json::array();
        for (const Json& name : tile["has"])
            if (name != "Strawberry") kept.push_back(name);
        tile["has"] = kept;
    }
    return tiles;
}

TEST(SimResumeTest, AHalfPlayedLevelGoesOnInTheNextRunAndUndoReachesItsStart) {
    const ScratchFolder data("resume");
    Result first = PlayLVL3(data, "place 2 1");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(first.lines.size(), 2u);
    const Json& opening = first.lines[0];
    const Json& left = first.lines[1];
    ASSERT_EQ(left["built"], 1);
    ASSERT_FALSE(left["won"].get<bool>());
    ASSERT_TRUE(fs::exists(data / kHistory)) << "the move is kept the moment it is made";

    // Gives four states: the resumed opening, the undo and the two placements. The whole winning
    // pair is played after the undo, so a level that only looked reset would not reach its win.
    Result second = PlayLVL3(data, "undo; place 2 1; place 2 3");
    ASSERT_EQ(second.status, 0) << second.err;
    ASSERT_EQ(second.lines.size(), 4u);
    const Json& resumed = second.lines[0];
    EXPECT_TRUE(resumed["settled"].get<bool>());
    EXPECT_EQ(resumed["built"], 1);
    EXPECT_EQ(resumed["turn"], 1);
    EXPECT_EQ(resumed["board"], left["board"]);
    EXPECT_EQ(resumed["tiles"], left["tiles"]);
    EXPECT_EQ(resumed["houses"], left["houses"]);
    EXPECT_EQ(resumed["offered"], left["offered"]);
    EXPECT_TRUE(HistoryLines(resumed).empty()) << "a resume is no problem to log";
    EXPECT_EQ(resumed["progress"]["towersBuild"], opening["progress"]["towersBuild"])
        << "a tower built again is not counted again";

    // Undo reaches the level's first state, and the level plays on from there to its win.
    const Json& undone = second.lines[1];
    EXPECT_EQ(undone["built"], 0);
    EXPECT_EQ(undone["turn"], 0);
    EXPECT_EQ(undone["board"], opening["board"]);
    EXPECT_EQ(undone["tiles"], WithoutStrawberry(opening["tiles"]));
    EXPECT_EQ(undone["houses"], opening["houses"]);
    EXPECT_TRUE(second.lines[3]["won"].get<bool>());
    EXPECT_FALSE(fs::exists(data / kHistory)) << "a won level leaves no history";

    Result third = PlayLVL3(data, "");
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_EQ(third.lines[0]["built"], 0) << "the next run starts the level afresh";
}

TEST(SimResumeTest, AWinARestartOrUndoingEverythingLeavesNothingToResume) {
    // In the last of these the only tower is undone, so no move is left to keep and the file has
    // to go just as after a win.
    const char* ends[] = {"place 2 1; place 2 3", "place 2 1; restart", "place 2 1; undo"};
    for (const char* actions : ends) {
        SCOPED_TRACE(actions);
        const ScratchFolder data("ends");
        ASSERT_EQ(PlayLVL3(data, actions).status, 0);
        EXPECT_FALSE(fs::exists(data / kHistory));
        Result next = PlayLVL3(data, "");
        ASSERT_EQ(next.status, 0) << next.err;
        EXPECT_EQ(next.lines[0]["built"], 0);
    }
}

TEST(SimResumeTest, AHistoryOfNoUseIsSetAsideWithOneLineAndTheLevelStartsAfresh) {
    // A real history of LVL3, to change one thing in each case.
    const ScratchFolder made("made");
    ASSERT_EQ(PlayLVL3(made, "place 2 1").status, 0);
    const std::string real = ReadText(made / kHistory);
    ASSERT_NE(real.find("[[2,1]]"), std::string::npos) << real;
    // Returns the real history with the first `from` replaced. A missing `from` fails the check,
    // since the unchanged text would simply be resumed and the case would test nothing.
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = real;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // The searched text `"level":"` is 9 characters long, so this is where the value begins.
    // Overwriting 4 characters with 4 others keeps the JSON well formed and changes only that
    // value.
    const size_t digestAt = real.find("\"level\":\"") + 9;

    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The reasons number moves from 1: in [[2,1],[7,0]] it is the second, [7,0], that is refused.
    const Case cases[] = {
        {"not JSON", "{\"format\":1,\"moves\":[[2", "not valid JSON"},
        {"another format", with("\"format\":1", "\"format\":2"), "format 2"},
        {"a cell off the board", with("[[2,1]]", "[[2,1],[7,0]]"), "move 2"},
        {"another version of the level", std::string(real).replace(digestAt, 4, "zzzz"), "another version"},
        // Its first move is built again, its second is refused: what was built is taken back.
        {"a move the level refuses", with("[[2,1]]", "[[2,1],[0,0]]"), "move 2 to (0, 0) is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder data("aside");
        WriteText(data / kHistory, c.text);
        // The wait adds a second state, 5 s on, so towers that came back after the opening would
        // be noticed too.
        Result r = PlayLVL3(data, "wait 5");
        ASSERT_EQ(r.status, 0) << r.err;
        const Json& last = r.lines.back();
        EXPECT_EQ(last["built"], 0);
        EXPECT_EQ(last["turn"], 0);
        EXPECT_EQ(last["board"], r.lines[0]["board"]);
        const std::vector<std::string> lines = HistoryLines(last);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("set aside"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        const std::vector<std::string> files = FilesIn(data);
        EXPECT_TRUE(Has(files, std::string(kHistory) + ".broken")) << "the file is kept to look at";
        EXPECT_FALSE(fs::exists(data / kHistory));
        // Has to match what was written in: the refused text is set aside as it was, neither
        // rewritten nor repaired.
        EXPECT_EQ(ReadText(data / (std::string(kHistory) + ".broken")), c.text);
    }
}

TEST(SimResumeTest, AnotherLevelKeepsTheHistoryUntilATowerIsBuiltThere) {
    const ScratchFolder data("other");
    ASSERT_EQ(PlayLVL3(data, "place 2 1").status, 0);
    const std::string history = ReadText(data / kHistory);

    auto other = [&](const std::string& actions) {
        return Sim({"--scene", "LVL0", "--data-dir", data.string(), "--actions", actions});
    };
    Result looked = other("");
    ASSERT_EQ(looked.status, 0) << looked.err;
    EXPECT_EQ(looked.lines[0]["built"], 0);
    EXPECT_EQ(ReadText(data / kHistory), history) << "only opening another level changes nothing";

    // One tower at (1, 2) leaves LVL0 unfinished. The winning `place 2 1` would not do here, as a
    // won level leaves no history to read.
    Result built = other("place 1 2");
    ASSERT_EQ(built.status, 0) << built.err;
    ASSERT_EQ(built.lines[0]["built"], 1);
    EXPECT_NE(ReadText(data / kHistory).find("\"scene\":\"LVL0\""), std::string::npos);
    Result back = PlayLVL3(data, "");
    EXPECT_EQ(back.lines[0]["built"], 0) << "LVL3's history was replaced";
}

} // namespace
