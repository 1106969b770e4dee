// The start's reading threads: a value handed over without waiting for its thread to end, an
// exception carried to the caller, and the thread run away from its creator's processor.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/BackgroundTask.h"
#include "engine/core/ThreadPlacement.h"

namespace qv {
namespace {

// Ending a thread runs its thread-local destructors, among other things, after the value is set.
std::atomic<bool> gMayEnd{false};
struct HoldAtThreadEnd {
    ~HoldAtThreadEnd() {
        while (!gMayEnd) std::this_thread::yield();
    }
};

TEST(BackgroundTask, HandsOverTheValueBeforeItsThreadEnds) {
    BackgroundTask<std::string> task([] {
        thread_local HoldAtThreadEnd hold;
        (void)hold;
        return std::string("read");
    });
    // The thread cannot end until the value is taken: a get() that waited for it would wait for
    // this guard to let it go.
    std::thread release([] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!gMayEnd && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        gMayEnd = true;
    });
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(task.get(), "read");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(4));
    gMayEnd = true;
    release.join();
}

TEST(BackgroundTask, CarriesAnExceptionToTheCaller) {
    BackgroundTask<int> task([]() -> int { throw std::runtime_error("unreadable"); });
    EXPECT_THROW(task.get(), std::runtime_error);
}

// The thread may run on any processor the process may use but one: the creator's at the time.
TEST(ThreadPlacement, LeavesOutOneProcessorOfTheCreators) {
    cpu_set_t creators;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof creators, &creators), 0);
    std::atomic<bool> placed{false};
    int ranOn = -1;
    std::thread thread([&] {
        while (!placed) std::this_thread::yield();
        ranOn = sched_getcpu();
    });
    PlaceBesideThisThread(thread);
    cpu_set_t threads;
    ASSERT_EQ(pthread_getaffinity_np(thread.native_handle(), sizeof threads, &threads), 0);
    placed = true;
    thread.join();
    if (CPU_COUNT(&creators) < 2) {
        EXPECT_TRUE(CPU_EQUAL(&threads, &creators)) << "one processor: nothing to leave out";
        return;
    }
    cpu_set_t left;
    CPU_XOR(&left, &creators, &threads);
    EXPECT_EQ(CPU_COUNT(&left), 1);
    CPU_AND(&left, &left, &creators);
    EXPECT_EQ(CPU_COUNT(&left), 1) << "the one left out is one the creator may use";
    EXPECT_TRUE(CPU_ISSET(ranOn, &threads));
}

} // namespace
} // namespace qv
