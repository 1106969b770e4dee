#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioContent.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipRenderQueue.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthesisGate.h"

using namespace qv;

namespace {

using namespace std::chrono_literals;

// A sawtooth from 0 to 0.495 that repeats every 100 frames. Neighbouring frames differ, so a
// skipped or shifted frame shows up in a comparison.
ClipPtr Ramp(const std::string& name, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i % 100) / 100;
    return std::make_shared<AudioClip>(name, std::move(samples), 1, 44100);
}

// Gives up after 20000 sleeps of at least 1 ms, some 20 s, so a stuck worker fails the test
// instead of hanging it.
void WaitUntilDone(const ClipRenderQueue::Job& job) {
    for (int i = 0; i < 20000 && !job.done(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(job.done());
}

// While the synthesis gate is held the queue makes nothing, even a clip wanted meanwhile; a
// queue going away then ends at once; released, it makes its clips.
TEST(ClipRenderQueueTest, NothingIsMadeWhileTheGateIsHeld) {
    // Atomic because the worker writes it while the test thread reads it.
    std::atomic<int> made{0};
    auto render = [&made] {
        ++made;
        return Ramp("made", 100);
    };
    // Held before either queue starts, so no worker can slip a clip through.
    SynthesisGate::Hold();
    {
        // Destroyed at the end of this block with its clip still unmade. A destructor that waited
        // for the gate would hang here, since the release comes later.
        ClipRenderQueue goneWhileHeld;
        goneWhileHeld.Add(render, 100);
        goneWhileHeld.Start();
    }
    ClipRenderQueue queue;
    auto job = queue.Add(render, 100);
    queue.Start();
    std::vector<float> out(100);
    for (int i = 0; i < 20; ++i) {
        // A read of an unmade clip returns false at once and also marks the clip as wanted, which
        // must not get it past the gate.
        EXPECT_FALSE(job->Read(0, 100, out.data()));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(made.load(), 0);
    SynthesisGate::Release();
    WaitUntilDone(*job);
    // One, not two: the queue that went away never ran its render.
    EXPECT_EQ(made.load(), 1);
}

// The stand-in through the real mixer: silent and holding its place while the clip is being
// made, then the whole clip from its first frame, sample for sample what the made clip plays.
TEST(ClipRenderQueueTest, AStandInPlaysTheClipFromItsStartOnceMade) {
    constexpr int kFrames = 3000;
    // Keeps the render blocked until the test fulfils the promise, so the clip is certain to be
    // unmade during the first mix.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    ClipRenderQueue queue;
    auto job = queue.Add([released] {
        released.wait();
        return Ramp("ping", kFrames);
    }, kFrames);
    queue.Start();

    Mixer waiting, direct;
    VoiceId early = waiting.CreateVoice();
    waiting.SetClip(early, ClipRenderQueue::StandIn("ping", job, 1, 44100));
    waiting.Play(early);
    std::vector<float> out(2 * 512, 0.0f);
    waiting.Mix(out.data(), 512);
    EXPECT_EQ(out, std::vector<float>(2 * 512, 0.0f)) << "nothing is heard before the clip is made";
    EXPECT_EQ(waiting.Status(early).state, VoiceState::Playing);
    EXPECT_DOUBLE_EQ(waiting.Status(early).time, 0) << "the playback holds its place";
    EXPECT_TRUE(job->wanted()) << "a read that missed asks for the clip first";

    release.set_value();
    WaitUntilDone(*job);
    VoiceId now = direct.CreateVoice();
    direct.SetClip(now, job->clip());
    direct.Play(now);
    std::vector<float> late(2 * kFrames, 0.0f), whole(2 * kFrames, 0.0f);
    waiting.Mix(late.data(), kFrames);
    direct.Mix(whole.data(), kFrames);
    EXPECT_EQ(late, whole);
    // Two silent buffers would also be equal, so this makes sure something was heard.
    EXPECT_GT(*std::max_element(late.begin(), late.end()), 0.1f);
}

// Clips are made in the order added, except that one asked for goes first.
TEST(ClipRenderQueueTest, AWantedClipIsMadeFirst) {
    std::vector<std::string> made;
    // Guards the list, which the renders fill on the worker. They capture it by reference, so the
    // test waits for every job before it ends.
    std::mutex lock;
    ClipRenderQueue queue;
    std::vector<std::shared_ptr<ClipRenderQueue::Job>> jobs;
    for (const char* name : {"a", "b", "c", "d"})
        jobs.push_back(queue.Add([&, name = std::string(name)] {
            std::lock_guard held(lock);
            made.push_back(name);
            return Ramp(name, 10);
        }, 10));
    // Wanted before Start, while nothing has been made, so the order is certain: c first, then a,
    // b and d as added.
    jobs[2]->Want();
    queue.Start();
    for (const auto& job : jobs) WaitUntilDone(*job);
    std::lock_guard held(lock);
    EXPECT_EQ(made, (std::vector<std::string>{"c", "a", "b", "d"}));
}

// The game's effects rendered ahead are the very samples the synthesiser gives (what
// `quorvane sounds` writes), whether asked for before the worker made them or after.
TEST(ClipRenderQueueTest, GameEffectsRenderedAheadAreBitIdentical) {
    AudioContent content;
    ASSERT_TRUE(content.Load(QUORVANE_ASSETS));
    ClipLibrary library;
    ASSERT_TRUE(library.AddContent(content));
    library.RenderEffectsAhead();
    std::vector<ClipPtr> early;
    for (const SoundRecipe& recipe : content.sounds) early.push_back(library.Get(recipe.name));
    // One deadline for all effects together, not 60 s for each.
    auto giveUp = std::chrono::steady_clock::now() + 60s;
    for (const SoundRecipe& recipe : content.sounds) {
        while (!library.IsMade(recipe.name) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(library.IsMade(recipe.name)) << recipe.name;
    }
    for (size_t i = 0; i < content.sounds.size(); ++i) {
        const SoundRecipe& recipe = content.sounds[i];
        std::vector<float> expected = SoundSynth::Render(recipe);
        ASSERT_NE(early[i], nullptr) << recipe.name;
        ASSERT_EQ(early[i]->frameCount(), static_cast<int64_t>(expected.size())) << recipe.name;
        std::vector<float> read(expected.size());
        if (early[i]->stream())
            ASSERT_TRUE(early[i]->stream()->Read(0, static_cast<int>(read.size()), read.data())) << recipe.name;
        else
            read = early[i]->samples();
        EXPECT_EQ(read, expected) << recipe.name << " asked for early";
        ClipPtr later = library.Get(recipe.name);
        ASSERT_EQ(later->stream(), nullptr) << recipe.name << ": once made the clip is held in memory";
        EXPECT_EQ(later->samples(), expected) << recipe.name;
    }
}

} // namespace
