/*
 * Follows timed effects and the double Back press through a stepped clock. The tint and transition
 * tests sample a value before, during and after a fade, measured from a start time taken just
 * before the call. The Back tests inject key events and read the application's quit request. Tests
 * of the level controller load the real game scene, while the others build just the objects they
 * need.
 */
#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/ScreenTransition.h"
#include "engine/render/SpriteRenderer.h"
#include "game/controls/FlashSpriteScript.h"
#include "game/controls/FullScreenTransition.h"
#include "game/level/GameManager.h"
#include "game/scenes/QuitOnDoubleEscape.h"
#include "tests/game/effects/EffectsTestKit.h"

namespace {

class WhiteTint : public EffectsTest {
public:
    void SetUp() override {
        EffectsTest::SetUp();
        ASSERT_TRUE(engine->scenes.LoadSceneNow("game"));
        Frame();
        ASSERT_TRUE(GameManager::instance);
    }
    // Looked up anew on each call, because a fade-out destroys the object and a kept pointer would
    // dangle.
    qv::SpriteRenderer* Tint() {
        qv::GameObject* o = qv::GameObject::Find("WhiteTint");
        return o ? o->GetComponent<qv::SpriteRenderer>() : nullptr;
    }
    // Takes an absolute time and runs only what is left until then, so calls must go forward in
    // time. A missing tint gives -1, which no real alpha equals.
    float AlphaAt(double time) {
        Run(time - Now());
        qv::SpriteRenderer* tint = Tint();
        return tint ? tint->color().a : -1;
    }
};

// The game scene's own tint template, through the level controller as the win and the next
// level's start use it.
TEST_F(WhiteTint, FadesInAfterItsDelayAndStays) {
    const double start = Now();
    GameManager::instance->showWhiteTint(true, 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(start + 0.9), 0.0f);
    // The delay of 1 second and a fade of about 2 put this sample near the middle; a linear fade
    // would already be at 0.5 here.
    const float middle = AlphaAt(start + 2.0);
    EXPECT_GT(middle, 0.1f);
    EXPECT_LT(middle, 0.5f); // ease-in: slow at first
    EXPECT_FLOAT_EQ(AlphaAt(start + 3.1), 1.0f);
    EXPECT_FLOAT_EQ(AlphaAt(start + 6.0), 1.0f) << "a faded-in tint stays";
}

TEST_F(WhiteTint, FadesOutAfterItsDelayAndIsDestroyed) {
    const double start = Now();
    GameManager::instance->showWhiteTint(false, 0.5f);
    EXPECT_FLOAT_EQ(AlphaAt(start + 0.4), 1.0f);
    const float middle = AlphaAt(start + 1.5);
    EXPECT_GT(middle, 0.1f);
    EXPECT_LT(middle, 0.5f); // ease-out: fast at first
    // The lower bound does real work: a tint destroyed too early would come back as -1.
    EXPECT_GE(AlphaAt(start + 2.4), 0.0f) << "still there just before the end of its fade";
    // The delay of 0.5 and a fade of about 2 seconds end near 2.5, so the object has to exist at
    // 2.4 and be gone by 2.6.
    Run(start + 2.6 - Now());
    EXPECT_EQ(Tint(), nullptr) << "gone once faded out";
}

class Transition : public EffectsTest {
public:
    void SetUp() override {
        EffectsTest::SetUp();
        qv::GameObject* camera = qv::GameObject::Create("Camera");
        screen = camera->AddComponent<qv::ScreenTransition>();
        transition = camera->AddComponent<FullScreenTransition>();
        Frame();
    }
    float Cutoff() const { return screen->material().GetFloat("_Cutoff", -1); }
    float Fade() const { return screen->material().GetFloat("_Fade", -1); }

    qv::ScreenTransition* screen = nullptr;
    FullScreenTransition* transition = nullptr;
};

TEST_F(Transition, ClosesWithTheCutoffAndOpensWithTheFade) {
    EXPECT_FALSE(transition->effectEnabled()) << "off until used";
    const double start = Now();
    // Delay first, then duration: the cutoff holds at 0 until 0.5, is half way at 1.0 and full at
    // 1.5. The start values are written by the call itself, before a frame runs.
    transition->TweenIn(0.5f, 1.0f);
    EXPECT_TRUE(transition->effectEnabled());
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f);
    EXPECT_FLOAT_EQ(Fade(), 1.0f);
    Run(start + 0.45 - Now());
    EXPECT_FLOAT_EQ(Cutoff(), 0.0f) << "waits for its delay";
    Run(start + 1.0 - Now());
    EXPECT_NEAR(Cutoff(), 0.5f, 0.06f);
    Run(start + 1.6 - Now());
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f);
    EXPECT_TRUE(transition->effectEnabled()) << "stays closed";

    transition->TweenOut();
    EXPECT_FLOAT_EQ(Fade(), 1.0f) << "the fade-out waits for the fixed step";
    const double out = Now();
    Frame();
    EXPECT_TRUE(transition->effectEnabled());
    Run(out + 0.5 - Now());
    // Half way through a fade of one second, ease-in cubic has taken off 0.5 * 0.5 * 0.5 = 0.125,
    // which leaves about 0.875.
    const float half = Fade();
    EXPECT_GT(half, 0.75f) << "ease-in cubic: little has faded at half time";
    EXPECT_LT(half, 1.0f);
    EXPECT_FLOAT_EQ(Cutoff(), 1.0f) << "the cutoff stays as it was";
    Run(out + 1.2 - Now());
    EXPECT_FLOAT_EQ(Fade(), 0.0f);
    EXPECT_FALSE(transition->effectEnabled()) << "off again once open";
}

class DoubleBack : public EffectsTest {
public:
    void SetUp() override {
        EffectsTest::SetUp();
        engine->application.platform = qv::RuntimePlatform::Android;
        quit = qv::GameObject::Create("Quit")->AddComponent<QuitOnDoubleEscape>();
        Frame();
    }
    // Costs two frames, one with the key down and one with it up. The release matters: without it
    // the next call would not be a new press.
    void PressBack() {
        qv::Input::Current().InjectKeyDown(SDLK_AC_BACK);
        Frame();
        qv::Input::Current().InjectKeyUp(SDLK_AC_BACK);
        Frame();
    }
    QuitOnDoubleEscape* quit = nullptr;
};

TEST_F(DoubleBack, QuitsOnlyOnTwoPressesWithinTheResetDelay) {
    struct Case {
        double gap;
        bool quits;
    };
    // The reset delay lies between the two gaps, so the second press counts in the first case and
    // comes too late in the other.
    for (const Case c : {Case{0.2, true}, Case{0.5, false}}) {
        SCOPED_TRACE(c.gap);
        // The first case ends with a quit request, so both the request and the count are cleared
        // for the next one.
        engine->application.quitRequested = false;
        quit->backCount = 0;
        PressBack();
        EXPECT_FALSE(qv::Application::quitRequested()) << "one press only starts the count";
        // The first press has already used two frames, so they are taken off to make the second
        // key-down land `gap` seconds after the first.
        Run(c.gap - 2 * qv::HeadlessRunner::kFrameStep);
        PressBack();
        EXPECT_EQ(qv::Application::quitRequested(), c.quits);
        // Long enough for a running countdown to end before the next case starts.
        Run(1.0);
    }
    EXPECT_TRUE(Logged("Starting countdown"));
    EXPECT_TRUE(Logged("Resetting exit count"));
    EXPECT_TRUE(Logged("Quitting"));
}

TEST_F(DoubleBack, RefusedWhileACheckSaysNo) {
    bool allowed = false;
    // Captures `allowed` by reference, so the change further down reaches the check already
    // registered.
    quit->isAllowedToQuit.push_back([&] { return allowed; });
    PressBack();
    PressBack();
    EXPECT_FALSE(qv::Application::quitRequested());
    EXPECT_FALSE(Logged("Starting countdown")) << "a refused press is not counted";
    allowed = true;
    // Two fresh presses are needed, since the refused ones left the count at zero.
    PressBack();
    PressBack();
    EXPECT_TRUE(qv::Application::quitRequested());
}

TEST_F(DoubleBack, IgnoredOffAndroidUnlessAskedFor) {
    engine->application.platform = qv::RuntimePlatform::Desktop;
    qv::Input::Current().InjectKeyDown(SDLK_ESCAPE);
    Frame();
    EXPECT_EQ(quit->backCount, 0);
    quit->androidOnly = false;
    // Escape is let go first, so the count of 1 below comes from the Back press alone.
    qv::Input::Current().InjectKeyUp(SDLK_ESCAPE);
    PressBack();
    EXPECT_EQ(quit->backCount, 1);
}

// The level controller forbids the double Back while a tower can be picked or the restart
// button works; in the game scene, whose controller carries the quit component.
TEST_F(EffectsTest, TheLevelControllerAddsItsQuitCheck) {
    ASSERT_TRUE(engine->scenes.LoadSceneNow("game"));
    qv::GameObject* controller = qv::GameObject::Find("GameManager");
    ASSERT_NE(controller, nullptr);
    auto* quit = controller->GetComponent<QuitOnDoubleEscape>();
    ASSERT_NE(quit, nullptr) << "the game scene's controller has no QuitOnDoubleEscape";
    Frame();
    // Stops the test here unless there is exactly one check, which also keeps the index 0 below in
    // range.
    ASSERT_EQ(quit->isAllowedToQuit.size(), 1u);
    // Any time left on the lock must forbid quitting. With the lock at 0 the answer depends on the
    // restart button alone, so it is compared with that state rather than with a fixed value.
    GameManager::instance->buildTowerButtonLockTime = 1.0f;
    EXPECT_FALSE(quit->isAllowedToQuit[0]());
    GameManager::instance->buildTowerButtonLockTime = 0;
    EXPECT_EQ(quit->isAllowedToQuit[0](), !GameManager::instance->restartInteractable());
}

TEST_F(EffectsTest, FlashSpritesBlinkTheirCountThenStop) {
    qv::GameObject* o = qv::GameObject::Create("Blinker");
    auto* sprite = o->AddComponent<qv::SpriteRenderer>();
    sprite->SetColor({0, 1, 0, 1});
    auto* flash = o->AddComponent<FlashSpriteScript>();
    flash->sprites = {qv::Ref<qv::SpriteRenderer>(sprite)};
    // Two blinks mean on, off, on, off and then the exit line, which is the exact log order
    // expected below.
    flash->times = 2;
    flash->enable();
    EXPECT_EQ(sprite->color(), (qv::Color{1, 0, 0, 1})) << "flashes at once";
    Run(0.55);
    EXPECT_EQ(sprite->color(), (qv::Color{0, 1, 0, 1})) << "back to its own colour";
    Run(3.0);
    const std::vector<std::string> expected = {"Enable FlashSprites", "FlashSprites on", "FlashSprites off",
                                               "FlashSprites on", "FlashSprites off", "FlashSprites exiting"};
    EXPECT_EQ(Lines({"FlashSprites"}), expected);
    EXPECT_TRUE(flash->flashEnabled) << "a counted blink leaves the flag set";

    flash->times = -1;
    // The counted blink left this flag set, so it is cleared by hand before the effect is started
    // again.
    flash->flashEnabled = false;
    // In this mode the blink switches the renderer off instead of recolouring it, so disable() has
    // to leave it switched on again.
    flash->useDisable = true;
    flash->enable();
    EXPECT_FALSE(sprite->enabled());
    flash->disable();
    EXPECT_TRUE(sprite->enabled());
    EXPECT_FALSE(flash->flashEnabled);
}

} // namespace
