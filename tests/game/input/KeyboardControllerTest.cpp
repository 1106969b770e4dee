#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/controls/InputHandler.h"
#include "game/platform/RecordingVibration.h"
#include "tests/game/input/InputTestKit.h"

namespace {

// What a few presses on LVL1 come to: where the tower is held (none: not held), how many towers
// stand, and which window is open.
struct Outcome {
    std::optional<std::pair<int, int>> held;
    int built = 0;
    bool options = false;
    bool levels = false;
};

void ExpectOutcome(InputSession& s, const Outcome& want, const std::string& what) {
    const Simulator::Json state = s.State();
    if (want.held) {
        ASSERT_FALSE(state["held"].is_null()) << what;
        EXPECT_EQ(state["held"]["x"], want.held->first) << what;
        EXPECT_EQ(state["held"]["y"], want.held->second) << what;
    } else {
        EXPECT_TRUE(state["held"].is_null()) << what << ": " << state["held"];
    }
    EXPECT_EQ(state["built"], want.built) << what;
    EXPECT_EQ(s.game().menus().OptionsShown(), want.options) << what;
    EXPECT_EQ(s.game().menus().LevelsShown(), want.levels) << what;
}

// LVL1 is won by towers on (2, 0) then (1, 0); (2, 1) refuses a tower.
struct KeyCase {
    const char* actions;
    Outcome outcome;
};

const KeyCase kKeyCases[] = {
    // A sideways press takes the tower to cell (0, 0); it does not move it yet.
    {"key Right", {{{0, 0}}}},
    {"key D", {{{0, 0}}}},
    {"key Left", {{{0, 0}}}},
    {"key A", {{{0, 0}}}},
    // Each further press moves it one cell, wrapping round the 5 x 4 board.
    {"key Right; key Right; key D", {{{2, 0}}}},
    {"key Right; key Left", {{{4, 0}}}},
    {"key Right; key A; key A", {{{3, 0}}}},
    {"key Right; key Up; key W", {{{0, 2}}}},
    {"key Right; key Down", {{{0, 3}}}},
    {"key Right; key S; key S", {{{0, 2}}}},
    // Place builds it where it is; a refused cell sends it home.
    {"key Right; key D; key D; key Return", {std::nullopt, 1}},
    {"key Right; key D; key D; key W; key Return", {std::nullopt, 0}},
    // Back sends the held tower home; with none held it undoes the last turn.
    {"key Right; key Escape", {std::nullopt, 0}},
    {"key Right; key Backspace", {std::nullopt, 0}},
    {"key Right; key D; key D; key Return; key Escape", {std::nullopt, 0}},
    {"key Right; key D; key D; key Return; key Backspace", {std::nullopt, 0}},
    // Up and down with no tower held open the menus; P and O toggle them.
    {"key Up", {std::nullopt, 0, true, false}},
    {"key W", {std::nullopt, 0, true, false}},
    {"key Down", {std::nullopt, 0, false, true}},
    {"key S", {std::nullopt, 0, false, true}},
    {"key P", {std::nullopt, 0, true, false}},
    {"key O", {std::nullopt, 0, false, true}},
    {"key P; wait 0.5; key P; wait 0.5", {std::nullopt, 0, false, false}},
    {"key O; wait 0.5; key O; wait 0.5", {std::nullopt, 0, false, false}},
    // Opening a menu sends a held tower home first; the menus exclude each other.
    {"key Right; key D; key P", {std::nullopt, 0, true, false}},
    {"key Right; key D; key O", {std::nullopt, 0, false, true}},
    {"key P; wait 0.5; key O; wait 0.5", {std::nullopt, 0, false, true}},
    // Back closes the open menu; Return in a menu presses the button under the cursor.
    {"key P; wait 0.5; key Escape; wait 0.5", {std::nullopt, 0, false, false}},
    {"key O; wait 0.5; key Backspace; wait 0.5", {std::nullopt, 0, false, false}},
};

TEST(KeyboardPlay, EveryKeyReachesItsOperation) {
    for (const KeyCase& c : kKeyCases) {
        InputSession s;
        s.game().Play(c.actions);
        ExpectOutcome(s, c.outcome, c.actions);
    }
}

TEST(KeyboardPlay, ReturnInTheOptionsPressesTheButtonUnderTheCursor) {
    InputSession s;
    s.game().Play("key P; wait 0.5; key D; key Return");
    // The second language button was under the cursor: Italian is chosen.
    EXPECT_EQ(s.State()["selected"], "Language 1");
    EXPECT_EQ(static_cast<int>(GameManager::languageChosen), 1);
}

TEST(KeyboardPlay, ReturnInTheLevelSelectOpensTheLevelUnderTheCursor) {
    InputSession s;
    s.game().Play("key O; wait 0.5");
    EXPECT_EQ(s.State()["selected"], "Level 0");
    s.game().Play("key Return; wait 1");
    EXPECT_EQ(s.game().Scene(), "LVL0");
}

// Each pad input of the default bindings, pressed on a virtual SDL game controller.
struct PadCase {
    const char* name;
    std::vector<SDL_GameControllerButton> presses;
    Outcome outcome;
};

const PadCase kPadCases[] = {
    {"d-pad right takes the tower", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}, {{{0, 0}}}},
    {"d-pad left takes the tower", {SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {{{0, 0}}}},
    {"d-pad moves it and wraps",
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
     {{{4, 3}}}},
    {"d-pad up moves it up", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_UP}, {{{0, 1}}}},
    {"A places",
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_A},
     {std::nullopt, 1}},
    {"B sends the tower home", {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_B}, {std::nullopt, 0}},
    {"B with no tower undoes",
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
      SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B},
     {std::nullopt, 0}},
    {"d-pad up with no tower opens the options", {SDL_CONTROLLER_BUTTON_DPAD_UP}, {std::nullopt, 0, true}},
    {"d-pad down with no tower opens the level select",
     {SDL_CONTROLLER_BUTTON_DPAD_DOWN},
     {std::nullopt, 0, false, true}},
    {"Y opens the options", {SDL_CONTROLLER_BUTTON_Y}, {std::nullopt, 0, true}},
    {"Back opens the options", {SDL_CONTROLLER_BUTTON_BACK}, {std::nullopt, 0, true}},
    {"Start opens the level select", {SDL_CONTROLLER_BUTTON_START}, {std::nullopt, 0, false, true}},
    {"Start with a tower held sends it home first",
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_START},
     {std::nullopt, 0, false, true}},
};

TEST(ControllerPlay, EveryButtonReachesItsOperation) {
    for (const PadCase& c : kPadCases) {
        InputSession s;
        VirtualPad pad;
        s.Frame();
        for (SDL_GameControllerButton b : c.presses) s.Press(pad, b);
        ExpectOutcome(s, c.outcome, c.name);
    }
}

TEST(ControllerPlay, TheLeftStickMovesLikeTheDPad) {
    InputSession s;
    VirtualPad pad;
    s.Frame();
    s.Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);  // takes the tower
    s.Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);  // right
    s.Push(pad, SDL_CONTROLLER_AXIS_LEFTY, -30000); // SDL's stick grows downwards: this is up
    ExpectOutcome(s, {{{1, 1}}}, "stick");
    s.Push(pad, SDL_CONTROLLER_AXIS_LEFTX, 4000); // inside the dead zone
    ExpectOutcome(s, {{{1, 1}}}, "dead zone");
}

TEST(ControllerPlay, HoldingBackUndoesTurnAfterTurnUntilTheLevelIsBack) {
    InputSession s;
    VirtualPad pad;
    s.Frame();
    s.game().Play("key Right; key D; key D; key Return; key Right; key D; key D; key W; key Return");
    ASSERT_EQ(s.State()["built"], 2);
    ASSERT_FALSE(s.State()["won"]);
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    for (int i = 0; i < 180; ++i) s.Frame();
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, false);
    s.Frame();
    s.game().sim().Settle();
    EXPECT_EQ(s.State()["built"], 0);
    EXPECT_EQ(s.State()["offered"], 0) << "the first tower is offered again";
}

TEST(ControllerPlay, APadPluggedInDuringPlayTakesOverAndAnotherFollowsWhenItLeaves) {
    InputSession s;
    s.Frame();
    auto first = std::make_unique<VirtualPad>();
    s.Frame();
    EXPECT_TRUE(s.game().engine().System<qv::ControllerService>().GetPlayer(0)->isConnected());
    s.Press(*first, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ExpectOutcome(s, {{{0, 0}}}, "first pad");

    VirtualPad second;
    s.Frame();
    first.reset(); // unplugged
    s.Frame();
    EXPECT_TRUE(s.game().engine().System<qv::ControllerService>().GetPlayer(0)->isConnected());
    s.Press(second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    ExpectOutcome(s, {{{1, 0}}}, "second pad");
    s.Press(second, SDL_CONTROLLER_BUTTON_B);
    ExpectOutcome(s, {std::nullopt, 0}, "second pad's back");
}

TEST(ControllerPlay, ThePadRumblesAfterAPlacementAlsoARefusedOne) {
    InputSession s;
    VirtualPad pad;
    s.Frame();
    s.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    s.Press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP); // (0, 1) refuses a tower
    pad.rumble.clear();
    s.Press(pad, SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(s.State()["built"], 0);
    s.game().Wait(0.5);
    ASSERT_FALSE(pad.rumble.empty()) << "no rumble reached the controller";
    // Both motors run at half strength.
    const bool both = std::any_of(pad.rumble.begin(), pad.rumble.end(), [](const auto& r) {
        return std::abs(r.first - 32767) < 200 && std::abs(r.second - 32767) < 200;
    });
    EXPECT_TRUE(both) << "low " << pad.rumble.back().first << ", high " << pad.rumble.back().second;
    s.game().Wait(0.5);
    EXPECT_EQ(pad.rumble.back(), std::make_pair(Uint16{0}, Uint16{0})) << "the rumble did not end";
}

TEST(ControllerPlay, TheRumbleComesAQuarterSecondAfterThePlaceAtHalfStrength) {
    InputSession s;
    auto recording = std::make_shared<RecordingVibration>();
    InputHandler::vibration = recording;
    s.game().Play("key Right; key D; key D");
    const double placedAt = qv::Time::time();
    s.game().Play("key Return");
    s.game().Wait(1);
    ASSERT_EQ(recording->pulses.size(), 1u);
    EXPECT_NEAR(recording->pulses[0].at - placedAt, 0.35, 0.05);
    EXPECT_FLOAT_EQ(recording->pulses[0].level, 0.5f);
    EXPECT_FLOAT_EQ(recording->pulses[0].seconds, 0.3f);
    // A drag by the pointer does not rumble.
    s.game().Play("undo; wait 1; drop 0.1 -1.9; wait 1");
    EXPECT_EQ(s.State()["built"], 1);
    EXPECT_EQ(recording->pulses.size(), 1u);
}

} // namespace
