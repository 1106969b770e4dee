/*
 * Runs the controller service against virtual SDL pads, from hot-plugging to rumble. A change to a
 * pad becomes an SDL event, Pump hands it to Input, and Step turns it into the state that player
 * zero reports. Connecting a pad therefore needs a Frame before it can be used, and button edges
 * such as GetButtonDown hold for a single frame. Rumble goes the other way, from the player to the
 * pad, which records each level it receives as a pair of low and high motor.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ActionMap.h"
#include "engine/input/ControllerService.h"
#include "engine/input/Input.h"
#include "tests/support/VirtualPad.h"

namespace qv {
namespace {

class ControllerServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(controllers.Initialize()); }

    // What the window runner does each frame: pump SDL's events into Input, then step.
    void Frame(float dt = 1.0f / 60.0f) {
        Pump();
        engine.Step(dt);
    }
    // Empties SDL's queue without stepping the engine, so a test can place several events in one
    // frame.
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) input.HandleSdlEvent(event);
    }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    Input& input = engine.System<Input>();
    ControllerService& controllers = engine.System<ControllerService>();
    // Taken before SetUp calls Initialize, so player zero must exist from the start, with or
    // without a controller, and stay at the same address.
    ControllerPlayer& player = *controllers.GetPlayer(0);
};

TEST_F(ControllerServiceTest, OnlyPlayerZeroExists) {
    EXPECT_NE(controllers.GetPlayer(0), nullptr);
    EXPECT_EQ(controllers.GetPlayer(1), nullptr);
}

TEST_F(ControllerServiceTest, HotPlugConnectsAndDisconnectsPlayerZero) {
    Frame();
    EXPECT_FALSE(player.isConnected());
    {
        // The pad lives only in this block; leaving it unplugs the pad with the button still held.
        VirtualPad pad;
        Frame();
        ASSERT_TRUE(player.isConnected());
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        Frame();
        EXPECT_TRUE(player.GetButtonDown(2));
        EXPECT_TRUE(player.GetButton(2));
        Frame();
        EXPECT_FALSE(player.GetButtonDown(2)) << "pressed only in its frame";
        EXPECT_TRUE(player.GetButton(2));
    }
    Frame();
    EXPECT_FALSE(player.isConnected());
    EXPECT_EQ(controllers.connectedControllerCount(), 0);
    EXPECT_FALSE(player.GetButton(2)) << "a lost controller holds nothing";
    // Losing the controller counts as letting go: the held button reports its release in the frame
    // of the disconnect.
    EXPECT_TRUE(player.GetButtonUp(2));
}

TEST_F(ControllerServiceTest, NextControllerTakesOverWhenThePlayingOneLeaves) {
    VirtualPad first;
    VirtualPad second;
    Frame();
    EXPECT_EQ(controllers.connectedControllerCount(), 2);
    // The pad in use leaves, so the remaining one must take over player zero without being plugged
    // in again.
    first.Unplug();
    Frame();
    ASSERT_TRUE(player.isConnected());
    second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(player.GetButtonDown(3));
}

TEST_F(ControllerServiceTest, ButtonsMapToActionsTwoToFive) {
    VirtualPad pad;
    Frame();
    const std::pair<SDL_GameControllerButton, int> cases[] = {
        {SDL_CONTROLLER_BUTTON_A, 2},    {SDL_CONTROLLER_BUTTON_B, 3},
        {SDL_CONTROLLER_BUTTON_START, 4}, {SDL_CONTROLLER_BUTTON_BACK, 5},
        {SDL_CONTROLLER_BUTTON_Y, 5},
    };
    for (auto [button, action] : cases) {
        pad.SetButton(button, true);
        Frame();
        // Checks all the actions, not just the expected one, so a button that triggered a second
        // action would be noticed.
        for (int a = 0; a < ControllerPlayer::kActionCount; ++a)
            EXPECT_EQ(player.GetButtonDown(a), a == action) << "button " << button << " action " << a;
        // The release gets its own frame, so the next press starts from a clean state.
        pad.SetButton(button, false);
        Frame();
    }
}

TEST_F(ControllerServiceTest, PressShorterThanAFrameIsNotLost) {
    VirtualPad pad;
    Frame();
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    // The press is taken in without a Step, and Frame then delivers the release before stepping.
    // Both fall into one frame, which must still report the press; the release follows in the
    // next.
    Pump();
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_TRUE(player.GetButtonDown(2));
    Frame();
    EXPECT_FALSE(player.GetButton(2));
    EXPECT_TRUE(player.GetButtonUp(2));
}

TEST_F(ControllerServiceTest, AxesFromStickAndPadWithUpPositive) {
    VirtualPad pad;
    Frame();
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767); // stick pushed up
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 3000);   // inside the dead zone
    Frame();
    // SDL counts a stick pushed up as negative, so the sign is flipped: -32767 becomes 1.0. The
    // axis also acts as a button in its positive direction.
    EXPECT_NEAR(player.GetAxis(1), 1.0f, 1e-4);
    EXPECT_TRUE(player.GetButtonDown(1));
    EXPECT_FALSE(player.GetNegativeButtonDown(1));
    // 3000 out of 32767 is about 0.09, which the dead zone turns into exactly 0.
    EXPECT_EQ(player.GetAxis(0), 0.0f);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Frame();
    // The D-pad feeds the same axis as the stick and gives the full -1, reported as the negative
    // button and not the positive one.
    EXPECT_EQ(player.GetAxis(0), -1.0f);
    EXPECT_TRUE(player.GetNegativeButtonDown(0));
    EXPECT_FALSE(player.GetButtonDown(0));
}


TEST_F(ControllerServiceTest, HeldDirectionRepeatsAfterFirstDelayThenEveryInterval) {
    // First delay, then interval. In frames of 0.05 s these are 6 and 4 frames, which gives the
    // gaps in expected.
    controllers.repeatRate = {0.3f, 0.2f};
    VirtualPad pad;
    Frame();
    struct Case {
        SDL_GameControllerButton button;
        int action;
        bool negative;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, false},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, true},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 1, false},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1, true},
        {SDL_CONTROLLER_BUTTON_A, 2, false},
    };
    // Pressed at 0 s, then 0.3, 0.5, 0.7, 0.9 s of holding: frames 0, 6, 10, 14, 18.
    const std::vector<int> expected{0, 6, 10, 14, 18};
    for (const Case& c : cases) {
        pad.SetButton(c.button, true);
        std::vector<int> fired;
        for (int frame = 0; frame < 20; ++frame) {
            Frame(0.05f);
            bool repeat = c.negative ? player.GetNegativeButtonRepeating(c.action)
                                     : player.GetButtonRepeating(c.action);
            if (repeat) fired.push_back(frame);
        }
        EXPECT_EQ(fired, expected) << "button " << c.button;
        // Letting go resets the holding time, so the next case starts again at frame 0.
        pad.SetButton(c.button, false);
        Frame(0.05f);
        EXPECT_FALSE(player.GetButtonRepeating(c.action));
        EXPECT_FALSE(player.GetNegativeButtonRepeating(c.action));
    }
}

TEST_F(ControllerServiceTest, RepeatTimingIsUnscaled) {
    VirtualPad pad;
    Frame();
    // With a time scale of 0 game time stands still, so repeats can come only from unscaled time.
    engine.time.timeScale = 0; // a paused game still repeats in its menus
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    // The press itself falls into this frame, outside the count; the five frames below cover 0.1
    // to 0.5 s of holding.
    Frame(0.1f);
    int repeats = 0;
    for (int i = 0; i < 5; ++i) {
        Frame(0.1f);
        repeats += player.GetButtonRepeating(0) ? 1 : 0;
    }
    EXPECT_EQ(repeats, 2); // at 0.4 and 0.5 s of holding
}

TEST_F(ControllerServiceTest, RumbleReachesTheDeviceForEachMotorAndEnds) {
    VirtualPad pad;
    Frame(0.1f);
    player.SetVibration(RumbleMotor::LowFrequency, 0.5f, 1.0f);
    ASSERT_FALSE(pad.rumble.empty());
    // A level from 0 to 1 is scaled to 16 bits and rounded: 0.5 * 65535 = 32767.5 becomes 32768.
    // It reaches the pad at once, without a Frame.
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{32768, 0}));
    player.SetVibration(RumbleMotor::HighFrequency, 1.0f, 0.2f);
    // Setting one motor sends the pair again with the other motor's level kept, as each motor has
    // its own level and end time.
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{32768, 65535}));
    Frame(0.1f);
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{32768, 65535}));
    // Brings the total to 0.25 s, past the high motor's 0.2 s but well within the low motor's 1 s.
    Frame(0.15f);
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{32768, 0})) << "high motor ran 0.2 s";
    EXPECT_EQ(player.vibrationLevel(RumbleMotor::LowFrequency), 0.5f);
    // Another 0.8 s makes 1.05 s in all, just past the end of the low motor.
    for (int i = 0; i < 8; ++i) Frame(0.1f);
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{0, 0})) << "low motor ran 1 s";
    EXPECT_EQ(player.vibrationLevel(RumbleMotor::LowFrequency), 0.0f);
}

TEST_F(ControllerServiceTest, StopVibrationSilencesBothMotors) {
    VirtualPad pad;
    Frame();
    player.SetVibration(RumbleMotor::LowFrequency, 1.0f, 5.0f);
    player.SetVibration(RumbleMotor::HighFrequency, 1.0f, 5.0f);
    // Both motors were set for 5 s and no frame runs in between, so the zero pair can come only
    // from this call.
    player.StopVibration();
    EXPECT_EQ(pad.rumble.back(), (std::pair<Uint16, Uint16>{0, 0}));
}

TEST_F(ControllerServiceTest, ActionMapReadsBoundControllerActions) {
    ActionMap& actions = engine.System<ActionMap>();
    // Down is the negative side of axis 1, because up is positive.
    actions.Bind("down", {SDLK_DOWN}, {{1, true}});
    actions.Bind("back", {SDLK_ESCAPE}, {{3}});
    VirtualPad pad;
    Frame();
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Frame();
    EXPECT_TRUE(actions.GetActionDown("down"));
    // The first repeat falls on the press itself, so a menu can use the repeating query alone and
    // still react at once.
    EXPECT_TRUE(actions.GetActionRepeating("down"));
    EXPECT_FALSE(actions.GetAction("back"));
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    Frame();
    EXPECT_TRUE(actions.GetActionUp("down"));
}

} // namespace
} // namespace qv
