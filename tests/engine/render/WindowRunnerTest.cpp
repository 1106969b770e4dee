#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/ControllerService.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WindowBackend.h"
#include "engine/render/WindowRunner.h"
#include "tests/support/VirtualPad.h"

namespace qv {
namespace {

// A window as `quorvane play` opens it (on SDL's dummy video driver, as every test runs),
// stepped by the runner that plays the game.
class WindowRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = WindowBackend::Create(WindowOptions{.width = 320, .height = 180});
        ASSERT_NE(backend, nullptr);
        window = backend.get();
        engine.System<RenderSystem>().SetBackend(std::move(backend));
    }

    Engine engine{{.logToStderr = false, .readEnvironment = false}};
    WindowBackend* window = nullptr;
};

// The deferred work waits for the first picture and is done once, as the second frame begins,
// whether the frames come from Run or one by one; a run of one frame never does it.
TEST_F(WindowRunnerTest, WorkAfterTheFirstFrameWaitsForItsPicture) {
    struct Case {
        const char* what;
        int frameLimit;
        bool oneByOne;
        int timesDone;
    };
    for (const Case& c : {Case{"a run of one frame", 1, false, 0}, Case{"a run of three frames", 3, false, 1},
                          Case{"frames one by one", 0, true, 1}}) {
        WindowRunner runner(engine, *window);
        const int presentedBefore = window->framesPresented();
        int done = 0;
        int presentedWhenDone = -1;
        runner.SetFrameLimit(c.frameLimit);
        runner.AfterFirstFrame([&] {
            ++done;
            presentedWhenDone = window->framesPresented() - presentedBefore;
        });
        if (c.oneByOne) {
            ASSERT_TRUE(runner.RunFrame(1.0f / 60.0f));
            EXPECT_EQ(done, 0) << c.what << ": done before the first frame was shown";
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(runner.RunFrame(1.0f / 60.0f));
        } else {
            runner.Run();
        }
        EXPECT_EQ(done, c.timesDone) << c.what;
        if (c.timesDone > 0) {
            EXPECT_EQ(presentedWhenDone, 1) << c.what;
        }
    }
}

// As `quorvane play` wires it: the controllers are looked for after the first frame, and a pad
// that was plugged in before the game started is player 0 from the second frame on.
TEST_F(WindowRunnerTest, PadPluggedInBeforeTheStartIsFoundAfterTheFirstFrame) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    {
        VirtualPad pad;
        ControllerService& controllers = engine.System<ControllerService>();
        WindowRunner runner(engine, *window);
        runner.AfterFirstFrame([&] { controllers.Initialize(); });
        ASSERT_TRUE(runner.RunFrame(1.0f / 60.0f));
        EXPECT_FALSE(controllers.GetPlayer(0)->isConnected());
        ASSERT_TRUE(runner.RunFrame(1.0f / 60.0f));
        EXPECT_TRUE(controllers.GetPlayer(0)->isConnected());
    }
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
} // namespace qv
