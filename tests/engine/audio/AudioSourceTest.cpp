/*
 * Plays clips through an AudioSource and checks what it reports as game time passes. A test gives
 * the source a clip from Seconds, starts it, lets the runner advance the engine by a chosen time
 * and then reads isPlaying, time or the mixer's count of sounding voices. The expected values are
 * worked out from clip length, pitch and delay, with small tolerances because time moves in steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"

using namespace qv;

namespace {

constexpr double kFrame = HeadlessRunner::kFrameStep;

// A mono clip of constant level. The cast drops any part of a frame, so 0.5 s gives 22050 frames.
ClipPtr Seconds(double seconds, const char* name = "tone") {
    auto frames = static_cast<size_t>(seconds * 44100);
    return std::make_shared<AudioClip>(name, std::vector<float>(frames, 0.5f), 1, 44100);
}

// Sources on the silent backend, driven by a headless runner as tools and tests drive the game.
class AudioSourceTest : public ::testing::Test {
protected:
    // Built from top to bottom: the runner needs the engine, and the source is created last, once
    // the audio system is there to play it.
    Engine engine{EngineOptions{.logToStderr = false}};
    AudioSystem& audio = engine.System<AudioSystem>(AudioOutput::Silent);
    HeadlessRunner runner{engine};
    AudioSource* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, SilentBackendPlaysForTheClipLengthOverPitch) {
    struct Case {
        double seconds;
        float pitch;
    };
    for (const Case& c : {Case{0.5, 1}, Case{0.5, 2}, Case{0.3, 0.5f}}) {
        source->SetClip(Seconds(c.seconds));
        source->SetPitch(c.pitch);
        source->Play();
        // The cases should be heard for 0.5, 0.25 and 0.6 s.
        double heard = c.seconds / c.pitch;
        runner.RunFor(heard - kFrame);
        EXPECT_TRUE(source->isPlaying()) << c.seconds << " s at pitch " << c.pitch;
        // The first run stopped one step short of the end, so two more steps land one step past
        // it. Together the checks pin the end to within a step on either side.
        runner.RunFor(2 * kFrame);
        EXPECT_FALSE(source->isPlaying()) << c.seconds << " s at pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, FastForwardLandsOnTheEndOfTheClip) {
    runner.SetMode(HeadlessRunner::Mode::FastForward);
    source->SetClip(Seconds(0.7));
    source->Play();
    double start = engine.time.time;
    // A source that never stops makes RunUntil give up and return false, so the test fails here
    // instead of running on.
    ASSERT_TRUE(runner.RunUntil([&] { return !source->isPlaying(); }, 5));
    EXPECT_NEAR(engine.time.time - start, 0.7, 1e-3);
}

TEST_F(AudioSourceTest, PositionFollowsGameTime) {
    source->SetClip(Seconds(1));
    source->Play();
    runner.RunFor(0.25);
    EXPECT_NEAR(source->time(), 0.25, 1e-3);
    engine.time.timeScale = 0.5f;
    // RunFor counts game time, not real time: at half scale the position still moves on by the
    // full 0.25 s, from 0.25 to 0.5.
    runner.RunFor(0.25);
    EXPECT_NEAR(source->time(), 0.5, 1e-3);
}

TEST_F(AudioSourceTest, LoopingSourceKeepsPlayingPastItsClip) {
    source->SetClip(Seconds(0.2));
    source->SetLoop(true);
    source->Play();
    // 1.05 s is five rounds of 0.2 s and 0.05 s of the sixth.
    runner.RunFor(1.05);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.05, 2e-3);
    // Clearing the loop does not cut the sound; the current round plays out. It has 0.15 s left,
    // which the next 0.2 s cover.
    source->SetLoop(false);
    runner.RunFor(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedStartsOnTime) {
    source->SetClip(Seconds(0.2));
    source->PlayDelayed(0.3);
    runner.RunFor(0.25);
    // A source waiting for its delayed start already counts as playing, with its position held at
    // 0.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_DOUBLE_EQ(source->time(), 0);
    // Now 0.4 s after the call, so 0.1 s into the clip. The last run reaches 0.55 s, past the end
    // at 0.5 s.
    runner.RunFor(0.15);
    EXPECT_NEAR(source->time(), 0.1, 2e-3);
    runner.RunFor(0.15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndStopOrANewClipEndsPlay) {
    source->SetClip(Seconds(1));
    source->Play();
    runner.RunFor(0.5);
    source->Play();
    EXPECT_NEAR(source->time(), 0, 1e-9);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    // The new clip is just as long, so it is the change itself that ends play.
    source->SetClip(Seconds(1, "other"));
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, SetTimeBeforePlayStartsThere) {
    source->SetClip(Seconds(1));
    // Play keeps a position set while stopped. From 0.6 s there are 0.4 s left: still playing
    // after 0.3 s, over after 0.45 s.
    source->SetTime(0.6);
    source->Play();
    runner.RunFor(0.3);
    EXPECT_TRUE(source->isPlaying());
    runner.RunFor(0.15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PausedSourceHoldsItsPlace) {
    source->SetClip(Seconds(1));
    source->Play();
    runner.RunFor(0.2);
    source->Pause();
    runner.RunFor(0.5);
    // Paused reads as not playing, so only the position tells it from a stopped source. Had it run
    // on, it would stand at 0.7 s.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.2, 2e-3);
    source->UnPause();
    runner.RunFor(0.1);
    EXPECT_NEAR(source->time(), 0.3, 2e-3);
}

TEST_F(AudioSourceTest, DestroyedOrDisabledSourceFallsSilent) {
    source->SetClip(Seconds(1));
    source->Play();
    AudioSource* second = GameObject::Create("other")->AddComponent<AudioSource>();
    second->SetClip(Seconds(1));
    second->Play();
    runner.RunFor(0.1);
    EXPECT_EQ(audio.mixer().soundingCount(), 2);
    second->gameObject().SetActive(false);
    // From here on source must not be used, as its object is being destroyed. The run that follows
    // gives both voices time to fade out before they are counted.
    Object::Destroy(&source->gameObject());
    runner.RunFor(0.1);
    EXPECT_EQ(audio.mixer().soundingCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenActivated) {
    GameObject* object = GameObject::Create("jingle");
    // Made inactive first, so that playOnAwake and the clip are both set by the time the object
    // wakes.
    object->SetActive(false);
    auto* jingle = object->AddComponent<AudioSource>();
    jingle->playOnAwake = true;
    jingle->SetClip(Seconds(0.5));
    EXPECT_FALSE(jingle->isPlaying());
    object->SetActive(true);
    EXPECT_TRUE(jingle->isPlaying());
}

TEST_F(AudioSourceTest, ClipsByNameComeFromTheLibrary) {
    audio.clips().Add(Seconds(0.1, "beep"));
    EXPECT_TRUE(source->SetClip(std::string("beep")));
    EXPECT_EQ(source->clip()->name(), "beep");
    // A failed lookup returns false and leaves the current clip in place.
    EXPECT_FALSE(source->SetClip(std::string("missing")));
    EXPECT_EQ(source->clip()->name(), "beep");
}

TEST_F(AudioSourceTest, SettingsAreClampedToTheirRanges) {
    source->SetVolume(3);
    source->SetPitch(-1);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    // Only the sign is checked, not the exact lower limit. Playing time is length over pitch,
    // which has no meaning at zero or below.
    EXPECT_GT(source->pitch(), 0);
}

} // namespace
