/*
 * Covers the text form of simulator actions: how one action or a semicolon-separated script
 * becomes typed values, and what is refused. The tests need no engine, scene or board, since they
 * only hand text to the parser and look at what comes back. A refusal is a false result with an
 * explanation in the error string, which is why accepted cases print that string when they fail.
 */
#include <gtest/gtest.h>

#include "game/sim/SimAction.h"

namespace {

TEST(SimActionTest, ScriptsAreSplitAtSemicolonsWithBlanksIgnored) {
    std::string error;
    // The semicolons cut this into eight pieces; the one between ";;" and the one after the last
    // semicolon are blank and dropped, which leaves six actions.
    auto actions = SimAction::ParseList("  place 2   1 ;drop -1.5 0.25;; undo;restart ; wait 0.5; key Escape ;", error);
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 6u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].kind, SimAction::Kind::Place);
    EXPECT_EQ(a[0].x, 2);
    EXPECT_EQ(a[0].y, 1);
    // The kept text is normalised: outer blanks go and inner runs shrink to one.
    EXPECT_EQ(a[0].text, "place 2 1");
    EXPECT_EQ(a[1].kind, SimAction::Kind::Drop);
    EXPECT_FLOAT_EQ(a[1].wx, -1.5f);
    EXPECT_FLOAT_EQ(a[1].wy, 0.25f);
    EXPECT_EQ(a[2].kind, SimAction::Kind::Undo);
    EXPECT_EQ(a[3].kind, SimAction::Kind::Restart);
    EXPECT_EQ(a[4].kind, SimAction::Kind::Wait);
    EXPECT_DOUBLE_EQ(a[4].seconds, 0.5);
    EXPECT_EQ(a[5].kind, SimAction::Kind::Key);
    EXPECT_EQ(a[5].key, "Escape");
    EXPECT_EQ(a[5].text, "key Escape");
}

TEST(SimActionTest, AClickNamesTheInterfaceObjectWithItsBlanks) {
    std::string error;
    auto a = SimAction::Parse("click   Level  3", error);
    ASSERT_TRUE(a) << error;
    EXPECT_EQ(a->kind, SimAction::Kind::Click);
    // The target is everything after the verb, not just one word.
    EXPECT_EQ(a->target, "Level 3");
    EXPECT_EQ(a->text, "click Level 3");
}

TEST(SimActionTest, AnEmptyScriptHasNoActions) {
    std::string error;
    auto actions = SimAction::ParseList(" ; ", error);
    // An empty script succeeds with an empty list, which is different from a refusal.
    ASSERT_TRUE(actions);
    EXPECT_TRUE(actions->empty());
}

TEST(SimActionTest, EveryKeyOfTheListIsAccepted) {
    for (const std::string& key : SimAction::KeyNames()) {
        std::string error;
        auto a = SimAction::Parse("key " + key, error);
        ASSERT_TRUE(a) << key << ": " << error;
        EXPECT_EQ(a->key, key);
    }
}

TEST(SimActionTest, MalformedActionsAreRefusedWithTheActionNamed) {
    const char* bad[] = {
        "jump 1 2",     // unknown verb
        "place 2",      // a value missing
        "place 2 1 0",  // one too many
        "place 5 0",    // off the board
        "place 0 4",
        "place -1 0",
        "place 1.5 0",  // cells are whole
        "drop a 1",
        "drop 1",
        "drop 1e300 0", // beyond a float
        "drop 0 -2e6",  // far off the board
        "undo now",
        "restart 1",
        "wait",
        "wait -1",
        "wait x",
        "wait nan",
        "key",
        "key Space",
        "key w",        // keys are named as listed
        "click",        // a click names what it clicks
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(SimAction::Parse(text, error)) << text;
        EXPECT_NE(error.find(text), std::string::npos) << "the message names the action: " << error;
        std::string listError;
        // A valid action in front does not help: one bad action refuses the whole list.
        EXPECT_FALSE(SimAction::ParseList(std::string("undo; ") + text, listError)) << text;
    }
}

} // namespace
