/*
 * Checks how coroutine routines and delayed invokes are started, resumed and ended by the engine's
 * frame step. Ticker supplies small routines that leave traces in log and frames, and the
 * fixture's Run advances the engine by a fixed number of equal steps. A test starts a routine
 * through the component, steps time and compares the traces. Timings are chosen so that one step
 * more or less changes the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace qv;

namespace {

class Ticker : public Component {
public:
    std::vector<std::string> log;

    // Two waits of 0.5 s split the log into three entries, so the number of entries tells how far
    // the routine has come.
    Routine WaitTwice() {
        log.push_back("begin");
        co_await Wait{0.5};
        log.push_back("half");
        co_await Wait{0.5};
        log.push_back("end");
    }
    // Has no end of its own: it runs until it is stopped or its owner goes away. The count goes up
    // before the wait, so starting it already counts one.
    Routine EveryFrame() {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    }
    Routine UntilFlag() {
        // The condition is a lambda over this component, tested again as frames pass, so a test
        // can release the routine by setting flag from outside.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
    }
    Routine Outer() {
        log.push_back("outer");
        // Awaiting another routine holds this one until the inner one has finished, waits
        // included.
        co_await WaitTwice();
        log.push_back("outer done");
    }
    Routine StopsItself() {
        log.push_back("before");
        // This wait is needed before the stop: StartRoutine runs the body up to its first wait
        // before it returns, so self is not yet assigned until a later frame.
        co_await NextFrame{};
        StopRoutine(self);
        // Stopping itself does not cut the body off at once; it runs on to this wait and is not
        // resumed from it, so "after" stays out of the log.
        co_await NextFrame{};
        log.push_back("after");
    }

    int frames = 0;
    bool flag = false;
    RoutineHandle self;
};

class RoutineTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false}};
    // Members are initialized in declaration order, so engine has to stay above this line for
    // Create to have an engine to work with.
    Ticker* ticker = GameObject::Create("t")->AddComponent<Ticker>();
    void Run(int frames, float dt) {
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

TEST_F(RoutineTest, RunsToFirstWaitAtOnceAndWakesOnGameTime) {
    ticker->StartRoutine(ticker->WaitTwice());
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"begin"}));
    // Four steps of 0.1 s reach 0.4 s, short of the 0.5 s wait; the fifth completes it.
    Run(4, 0.1f);
    EXPECT_EQ(ticker->log.size(), 1u);
    Run(1, 0.1f);
    EXPECT_EQ(ticker->log.back(), "half");
    Run(5, 0.1f);
    EXPECT_EQ(ticker->log.back(), "end");
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineTest, WaitFollowsTimeScale) {
    ticker->StartRoutine(ticker->WaitTwice());
    Time::SetTimeScale(0.5f);
    // At half speed a 0.1 s step counts as 0.05 s: nine steps give 0.45 s, and the tenth reaches
    // 0.5 s.
    Run(9, 0.1f);
    EXPECT_EQ(ticker->log.size(), 1u);
    Run(1, 0.1f);
    EXPECT_EQ(ticker->log.back(), "half");
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    ticker->StartRoutine(ticker->EveryFrame());
    EXPECT_EQ(ticker->frames, 1);
    Run(3, 0.1f);
    EXPECT_EQ(ticker->frames, 4);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    ticker->StartRoutine(ticker->UntilFlag());
    ticker->StartRoutine(ticker->Outer());
    Run(3, 0.1f);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"outer", "begin"}));
    ticker->flag = true;
    // With the three steps before, this makes 1.3 s, past the 1.0 s that both inner waits need.
    // The flag routine wakes on the first of these steps, ahead of "half".
    Run(10, 0.1f);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"outer", "begin", "flag", "half", "end",
                                                     "outer done"}));
}

TEST_F(RoutineTest, StoppedByHandleByStopAllAndFromInside) {
    RoutineHandle a = ticker->StartRoutine(ticker->EveryFrame());
    ticker->StopRoutine(a);
    ticker->StopRoutine(a); // stopping twice is harmless
    Run(2, 0.1f);
    EXPECT_EQ(ticker->frames, 1);

    ticker->StartRoutine(ticker->EveryFrame());
    ticker->StartRoutine(ticker->WaitTwice());
    ticker->StopAllRoutines();
    Run(20, 0.1f);
    // One count from the first routine and one from starting the second; the 20 steps after
    // StopAllRoutines add none.
    EXPECT_EQ(ticker->frames, 2);
    EXPECT_EQ(ticker->log.size(), 1u);

    ticker->log.clear();
    ticker->self = ticker->StartRoutine(ticker->StopsItself());
    Run(2, 0.1f);
    EXPECT_EQ(ticker->log, (std::vector<std::string>{"before"}));
    EXPECT_FALSE(engine.routines.IsRunning(ticker->self));
}

TEST_F(RoutineTest, StopsWhenTheObjectIsDeactivatedOrTheComponentDestroyed) {
    ticker->StartRoutine(ticker->EveryFrame());
    ticker->gameObject().SetActive(false);
    Run(2, 0.1f);
    ticker->gameObject().SetActive(true);
    Run(2, 0.1f);
    EXPECT_EQ(ticker->frames, 1) << "deactivation ends the routine for good";

    ticker->StartRoutine(ticker->EveryFrame());
    EXPECT_EQ(engine.routines.count(), 1u);
    Object::Destroy(ticker);
    Run(3, 0.1f);
    EXPECT_EQ(engine.routines.count(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    ticker->gameObject().SetActive(false);
    // Calling EveryFrame() only creates the routine. Its body begins inside StartRoutine, which
    // refuses here and returns an empty handle, so frames stays 0.
    RoutineHandle h = ticker->StartRoutine(ticker->EveryFrame());
    EXPECT_FALSE(h);
    EXPECT_EQ(ticker->frames, 0);
}

TEST_F(RoutineTest, InvokeAndCancelInvokeByName) {
    int fired = 0;
    ticker->DefineOperation("Fire", [&] { ++fired; });
    ticker->Invoke("Fire", 0.3f);
    ticker->Invoke("Fire", 0.5f);
    EXPECT_TRUE(ticker->IsInvoking("Fire"));
    // 0.3 s have passed, so the first of the two queued calls has fired. Cancelling by name then
    // drops the one due at 0.5 s.
    Run(3, 0.1f);
    EXPECT_EQ(fired, 1);
    ticker->CancelInvoke("Fire");
    EXPECT_FALSE(ticker->IsInvoking("Fire"));
    Run(5, 0.1f);
    EXPECT_EQ(fired, 1);

    ticker->InvokeRepeating("Fire", 0.1f, 0.2f);
    Run(5, 0.1f); // fires at 0.1, 0.3, 0.5
    EXPECT_EQ(fired, 4);
    // Without a name, the cancel also ends the repeating call.
    ticker->CancelInvoke();
    Run(5, 0.1f);
    EXPECT_EQ(fired, 4);
}

TEST_F(RoutineTest, InvokeDiesWithItsComponentAndUnknownNamesWarn) {
    auto* capture = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    int fired = 0;
    ticker->Invoke("Later", 0.5f, [&] { ++fired; });
    ticker->Invoke("Missing", 0.1f);
    Run(1, 0.15f);
    EXPECT_TRUE(capture->Contains("Missing"));
    Object::Destroy(ticker);
    Run(3, 0.1f);
    EXPECT_EQ(fired, 0);
}

} // namespace
