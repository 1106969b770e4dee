#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/sim/Simulator.h"

// The board's outcome does not depend on how the clock is driven: a handful of levels played
// with fast-forward and with fixed 1/60 s frames end on the same board, after every action.

namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> Trace(const std::string& level, const std::string& actions, bool fixedStep,
                        bool pointer = false) {
    SimOptions options;
    options.assets = QUORVANE_ASSETS;
    options.levelFile = std::string(QUORVANE_ASSETS) + "/levels/" + level;
    options.actions = actions;
    options.trace = true;
    options.fixedStep = fixedStep;
    options.pointer = pointer;
    std::ostringstream out, err;
    EXPECT_EQ(Simulator::Run(options, out, err), 0) << err.str();
    std::vector<Json> states;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) states.push_back(Json::parse(line));
    return states;
}

struct Case {
    const char* level;
    const char* actions;
};

const Case kCases[] = {
    {"LVL1.json", "place 2 0; place 2 1; undo; place 1 0"},
    {"LVL3.json", "place 2 1; place 2 3"},
    {"LVL7.json", "place 2 2; undo; place 2 2; place 3 1"},
    {"LVL8.json", "place 3 0; restart; place 2 1; place 2 3"},
    {"LVL9.json", "place 0 0; place 2 0; place 1 1"},
};

const char* const kBoardKeys[] = {"won", "turn", "built", "offered", "board", "tiles", "houses", "mines"};

TEST(SimModesTest, FastForwardAndFixedStepsEndOnTheSameBoard) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.level) + ": " + c.actions);
        std::vector<Json> fast = Trace(c.level, c.actions, false);
        std::vector<Json> fixed = Trace(c.level, c.actions, true);
        ASSERT_EQ(fast.size(), fixed.size());
        for (size_t i = 0; i < fast.size(); ++i) {
            SCOPED_TRACE(fast[i]["action"].get<std::string>());
            EXPECT_TRUE(fast[i]["settled"]);
            for (const char* key : kBoardKeys) EXPECT_EQ(fast[i][key], fixed[i][key]) << key;
        }
    }
}

// The move command and a drag of the pointer are two roads to the same placement: refused
// placements included (LVL9's arc reaching the crystal), every state after every action agrees.
TEST(SimModesTest, MoveCommandAndPointerDragEndOnTheSameBoard) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.level) + ": " + c.actions);
        std::vector<Json> command = Trace(c.level, c.actions, false, false);
        std::vector<Json> pointer = Trace(c.level, c.actions, false, true);
        ASSERT_EQ(command.size(), pointer.size());
        for (size_t i = 0; i < command.size(); ++i) {
            SCOPED_TRACE(command[i]["action"].get<std::string>());
            EXPECT_TRUE(command[i]["settled"]);
            for (const char* key : kBoardKeys) EXPECT_EQ(command[i][key], pointer[i][key]) << key;
        }
    }
}

} // namespace
