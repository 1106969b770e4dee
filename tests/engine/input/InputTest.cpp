/*
 * Feeds keyboard, mouse, touch, text and focus events to an Input system and checks what its
 * queries answer frame by frame. Events come in through the Inject calls or HandleSdlEvent, wait
 * in a queue, and show only after the next engine step, so the tests follow the order queue,
 * Frame, query. Googletest builds a new fixture object for each test, so no held key or touch
 * carries over from one test to another.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qv {
namespace {

class InputTest : public ::testing::Test {
protected:
    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    // Members are initialised in the order they are declared, so engine has to stand above this
    // reference, which is taken from it.
    Input& input = engine.System<Input>();
    // One step takes in the queued events and ends the Down and Up answers that belonged to the
    // step before.
    void Frame() { engine.Step(1.0f / 60.0f); }
};

TEST_F(InputTest, KeyIsPressedOnlyInItsFrameAndHeldUntilReleased) {
    input.InjectKeyDown(SDLK_SPACE);
    EXPECT_FALSE(input.GetKey(SDLK_SPACE)) << "events wait for the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown(SDLK_SPACE));
    EXPECT_TRUE(input.GetKey(SDLK_SPACE));
    EXPECT_FALSE(input.GetKeyUp(SDLK_SPACE));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(SDLK_SPACE));
    EXPECT_TRUE(input.GetKey(SDLK_SPACE));
    // Queued while the key is still held, so after the step Up turns true and the held state turns
    // false together.
    input.InjectKeyUp(SDLK_SPACE);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(SDLK_SPACE));
    EXPECT_FALSE(input.GetKey(SDLK_SPACE));
    Frame();
    EXPECT_FALSE(input.GetKeyUp(SDLK_SPACE));
    EXPECT_FALSE(input.GetKeyDown(SDLK_a)) << "other keys untouched";
}

// Both events fall into one step, so Down and Up are true together while the held state already
// ends as false. Code that polls only GetKey would miss such a quick press.
TEST_F(InputTest, PressAndReleaseInOneFrameStillCountsAsPressed) {
    input.InjectKeyDown(SDLK_RETURN);
    input.InjectKeyUp(SDLK_RETURN);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(SDLK_RETURN));
    EXPECT_TRUE(input.GetKeyUp(SDLK_RETURN));
    EXPECT_FALSE(input.GetKey(SDLK_RETURN));
}

TEST_F(InputTest, SdlKeyEventsTakeTheSamePathAndRepeatsAreIgnored) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = SDLK_LEFT;
    input.HandleSdlEvent(down);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(SDLK_LEFT));
    // The same event goes in again with only the repeat flag changed. Down has to stay false, and
    // the held state from the first press has to survive the ignored event.
    down.key.repeat = 1;
    input.HandleSdlEvent(down);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(SDLK_LEFT)) << "an OS repeat is not a new press";
    EXPECT_TRUE(input.GetKey(SDLK_LEFT));
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
    input.InjectMouseMove(100, 40);
    input.InjectMouseButtonDown(SDL_BUTTON_LEFT);
    // Wheel steps that arrive within one frame are added up: 1 + 2 gives the delta of 3 checked
    // below.
    input.InjectMouseWheel(0, 1);
    input.InjectMouseWheel(0, 2);
    Frame();
    EXPECT_EQ(input.mousePosition(), (Vec2{100, 40}));
    EXPECT_TRUE(input.GetMouseButtonDown(SDL_BUTTON_LEFT));
    EXPECT_FALSE(input.GetMouseButton(SDL_BUTTON_RIGHT));
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{0, 3}));
    Frame();
    EXPECT_TRUE(input.GetMouseButton(SDL_BUTTON_LEFT));
    EXPECT_FALSE(input.GetMouseButtonDown(SDL_BUTTON_LEFT));
    EXPECT_EQ(input.mouseScrollDelta(), (Vec2{0, 0})) << "wheel is per frame";
    input.InjectMouseButtonUp(SDL_BUTTON_LEFT);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(SDL_BUTTON_LEFT));
    EXPECT_FALSE(input.GetMouseButton(SDL_BUTTON_LEFT));
}

TEST_F(InputTest, SdlMouseButtonEventMovesThePointerFirst) {
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_RIGHT;
    // No separate move event is sent, so the position checked below can only come from the click
    // itself.
    click.button.x = 7;
    click.button.y = 9;
    input.HandleSdlEvent(click);
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(SDL_BUTTON_RIGHT));
    EXPECT_EQ(input.mousePosition(), (Vec2{7, 9}));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesOverFrames) {
    input.InjectTouch(5, TouchPhase::Began, {10, 20}, 0.5f);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_FLOAT_EQ(input.GetTouch(0).pressure, 0.5f);
    // A finger without a new event is still reported and turns Stationary.
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectTouch(5, TouchPhase::Moved, {15, 22});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{15, 22}));
    // The delta is measured from the previous position: (15, 22) - (10, 20) = (5, 2).
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 2}));
    input.InjectTouch(5, TouchPhase::Ended, {15, 22});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // An ended touch stays listed for one frame, so that its last phase can be read, and is
    // dropped by the next step.
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

// A touch shows one phase a frame, so when both events arrive together the end is held back for
// the next step. Keys differ here: they report Down and Up in the same frame.
TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
    input.InjectTouch(1, TouchPhase::Began, {3, 4});
    input.InjectTouch(1, TouchPhase::Ended, {3, 4});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TwoFingersKeepTheirOwnPhases) {
    input.InjectTouch(1, TouchPhase::Began, {0, 0});
    Frame();
    input.InjectTouch(2, TouchPhase::Began, {50, 50});
    // Queued after finger 2 began, yet finger 1 keeps index 0, as it was already down in the frame
    // before. A touch canceled in this frame still counts, hence two touches.
    input.InjectTouch(1, TouchPhase::Canceled, {0, 0});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(InputTest, SdlFingerPositionsAreScaledToScreenPixels) {
    // SDL gives finger positions as fractions of the window, so the size is set before the event
    // is handled: 0.25 * 800 = 200 and 0.5 * 600 = 300.
    engine.screen.width = 800;
    engine.screen.height = 600;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 9;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    finger.tfinger.pressure = 1;
    input.HandleSdlEvent(finger);
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 300}));
}

TEST_F(InputTest, FocusLossReleasesKeysAndCancelsTouches) {
    input.InjectKeyDown(SDLK_a);
    input.InjectTouch(1, TouchPhase::Began, {0, 0});
    Frame();
    // Whatever is held gets an ending: the key reports Up for this frame, and the touch is still
    // listed but as Canceled rather than Ended, so it can be told from a finished tap.
    input.InjectFocusLost();
    Frame();
    EXPECT_FALSE(input.GetKey(SDLK_a));
    EXPECT_TRUE(input.GetKeyUp(SDLK_a));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, TextIsCollectedPerFrame) {
    input.InjectText("ab");
    // Pieces of text from one frame are joined in the order they arrive.
    input.InjectText("c");
    Frame();
    EXPECT_EQ(input.inputString(), "abc");
    Frame();
    EXPECT_EQ(input.inputString(), "");
}

} // namespace
} // namespace qv
