/*
 * Mixes made-up clips into plain buffers and checks the samples, with no audio device. A voice is
 * created, given a clip and settings and played; each Mix then writes interleaved stereo frames
 * and moves every playing voice on by that many frames, so time in these tests is simply frames
 * over the rate. Most clips hold a constant value, so any change in the output comes from the
 * mixer. Sounds start and stop with a short ramp, which is why levels are compared well after the
 * start and counts of sounding voices are taken some frames after a stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace qv;

namespace {

constexpr int kRate = 44100;
// The change per frame of a gain going evenly from 0 to 1 over the ramp. A ramp of 200 frames, for
// example, would give 0.005.
constexpr float kRampStep = static_cast<float>(1.0 / (Mixer::kRampSeconds * kRate));

// Samples are interleaved, so a clip needs frames times channels of them.
ClipPtr Constant(float value, int frames, int channels = 1) {
    return std::make_shared<AudioClip>("constant", std::vector<float>(frames * channels, value), channels, kRate);
}

class MixerTest : public ::testing::Test {
protected:
    Mixer mixer{kRate};

    // Sets up a voice but does not start it, so a test can choose the moment and the delay.
    VoiceId Voice(ClipPtr clip, VoiceSettings settings = {}) {
        VoiceId id = mixer.CreateVoice();
        mixer.SetClip(id, std::move(clip));
        mixer.SetSettings(id, settings);
        return id;
    }
    // Left channel of `frames` mixed frames.
    std::vector<float> Left(int frames) {
        // Each call carries on where the last one ended, so calls in a row give one unbroken
        // signal.
        std::vector<float> stereo(2 * frames);
        mixer.Mix(stereo.data(), frames);
        std::vector<float> left(frames);
        for (int i = 0; i < frames; ++i) left[i] = stereo[2 * i];
        return left;
    }
    // The index of the last non-zero sample plus one, or 0 for pure silence. Silence before the
    // sound is counted too: a clip of 1000 frames that starts 441 late gives 1441.
    static int SoundingFrames(const std::vector<float>& samples) {
        auto last = std::find_if(samples.rbegin(), samples.rend(), [](float s) { return s != 0; });
        return static_cast<int>(samples.rend() - last);
    }
    // The first sample counts as a jump from silence. The vector must not be empty.
    static float LargestJump(const std::vector<float>& samples) {
        float jump = std::abs(samples.front());
        for (size_t i = 1; i < samples.size(); ++i) jump = std::max(jump, std::abs(samples[i] - samples[i - 1]));
        return jump;
    }
};

TEST_F(MixerTest, PitchScalesHowLongAClipSounds) {
    const int frames = 4410;
    for (float pitch : {1.0f, 2.0f, 0.5f}) {
        VoiceId id = Voice(Constant(0.5f, frames), {.pitch = pitch});
        mixer.Play(id);
        // The clip should last 4410, 2205 and 8820 frames; 13230 mixed frames cover the longest.
        // The margin of 2 leaves no room for a fade after the clip, so the ramp down has to fit
        // inside it.
        int sounding = SoundingFrames(Left(3 * frames));
        EXPECT_NEAR(sounding, frames / pitch, 2) << "pitch " << pitch;
        EXPECT_EQ(mixer.Status(id).state, VoiceState::Stopped) << "pitch " << pitch;
        mixer.ReleaseVoice(id);
    }
}

TEST_F(MixerTest, PitchResamplesWithLinearInterpolation) {
    std::vector<float> rising(10000);
    for (size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / 10000.0f;
    // At pitch 0.5 output frame 1001 reads source position 500.5, halfway between two samples. The
    // 2000 frames mixed use only 1000 of the source's 10000, so the ramp at the end stays out of
    // the picture.
    mixer.Play(Voice(std::make_shared<AudioClip>("rise", rising, 1, kRate), {.pitch = 0.5f}));
    std::vector<float> out = Left(2000);
    // Past the fade-in every output step rises by half a source step; holding samples would
    // rise in stairs of 0 and 1.
    for (int i = 1000; i < 2000; ++i) EXPECT_NEAR(out[i] - out[i - 1], 0.5f / 10000.0f, 1e-6f) << i;
}

TEST_F(MixerTest, LoopingVoiceKeepsPlayingPastItsClip) {
    VoiceId id = Voice(Constant(0.5f, 1000), {.loop = true});
    mixer.Play(id);
    std::vector<float> out = Left(5000);
    EXPECT_EQ(mixer.Status(id).state, VoiceState::Playing);
    // The last frame of the fifth round is still at full level: a loop's seam is not faded.
    EXPECT_FLOAT_EQ(out[4999], 0.5f);
    // 5000 frames are exactly five rounds, so the position is back at 0.
    EXPECT_NEAR(mixer.Status(id).time, (5000 % 1000) / double(kRate), 1e-6);
}

TEST_F(MixerTest, VolumeMuteAndMasterScaleTheMix) {
    struct Case {
        float volume;
        bool mute;
        float master;
        float expected;
    };
    // Expected is 0.5 times volume times master, or 0 when muted: the fourth case gives 0.5 * 0.5
    // * 0.5 = 0.125.
    for (const Case& c : {Case{1, false, 1, 0.5f}, Case{0.25f, false, 1, 0.125f}, Case{1, true, 1, 0},
                          Case{0.5f, false, 0.5f, 0.125f}, Case{1, false, 0, 0}}) {
        // A mixer for each case, so that no voice or master volume carries over to the next.
        Mixer local(kRate);
        local.SetMasterVolume(c.master);
        VoiceId id = local.CreateVoice();
        local.SetClip(id, Constant(0.5f, 10000));
        local.SetSettings(id, {.volume = c.volume, .mute = c.mute});
        local.Play(id);
        std::vector<float> stereo(2 * 2000);
        local.Mix(stereo.data(), 2000);
        EXPECT_NEAR(stereo[2 * 1999], c.expected, 1e-6) << "volume " << c.volume << " mute " << c.mute;
        EXPECT_NEAR(stereo[2 * 1999 + 1], c.expected, 1e-6);
    }
}

TEST_F(MixerTest, SourcesAreSummed) {
    mixer.Play(Voice(Constant(0.25f, 5000)));
    mixer.Play(Voice(Constant(0.5f, 5000), {.volume = 0.5f}));
    // 0.25 from the first voice and 0.5 * 0.5 from the second.
    EXPECT_NEAR(Left(1000)[999], 0.5f, 1e-6);
}

TEST_F(MixerTest, DelayedPlayStartsLate) {
    VoiceId id = Voice(Constant(0.5f, 1000));
    mixer.Play(id, 0.01);
    EXPECT_TRUE(mixer.Status(id).waiting);
    std::vector<float> out = Left(2000);
    auto first = std::find_if(out.begin(), out.end(), [](float s) { return s != 0; }) - out.begin();
    // 0.01 s at 44100 Hz is 441 frames. The very first frame of the ramp must already be above
    // zero, or the sound would be found a frame later.
    EXPECT_EQ(first, 441);
    EXPECT_NEAR(SoundingFrames(out), 441 + 1000, 1);
}

// Every way a sound can start, stop or change loudness must glide: the largest step between
// neighbouring samples stays within the ramp's step (a full-scale clip would jump by 1).
TEST_F(MixerTest, StartsAndStopsNeverClick) {
    struct Case {
        const char* name;
        std::function<void(Mixer&, VoiceId)> midway;
    };
    const Case cases[] = {
        {"stop", [](Mixer& m, VoiceId id) { m.Stop(id); }},
        {"pause", [](Mixer& m, VoiceId id) { m.Pause(id); }},
        {"restart", [](Mixer& m, VoiceId id) { m.Seek(id, 0.0); m.Play(id); }},
        {"mute", [](Mixer& m, VoiceId id) { m.SetSettings(id, {.mute = true}); }},
        {"seek", [](Mixer& m, VoiceId id) { m.Seek(id, 0.05); }},
        {"release", [](Mixer& m, VoiceId id) { m.ReleaseVoice(id); }},
        {"clip change", [](Mixer& m, VoiceId id) { m.SetClip(id, Constant(-1.0f, 100)); }},
        {"natural end", [](Mixer&, VoiceId) {}},
    };
    for (const Case& c : cases) {
        Mixer local(kRate);
        VoiceId id = local.CreateVoice();
        // Full scale and flat, so every difference between neighbours is the work of the gain
        // alone.
        local.SetClip(id, std::make_shared<AudioClip>("flat", std::vector<float>(4000, 1.0f), 1, kRate));
        local.Play(id);
        std::vector<float> stereo(2 * 1000), left;
        local.Mix(stereo.data(), 1000);
        for (int i = 0; i < 1000; ++i) left.push_back(stereo[2 * i]);
        c.midway(local, id);
        // Long enough for every case to fall silent: the restart, the longest, needs 4000 more
        // frames. The seek goes to frame 2205, still inside the clip.
        std::vector<float> rest(2 * 8000);
        local.Mix(rest.data(), 8000);
        for (int i = 0; i < 8000; ++i) left.push_back(rest[2 * i]);
        // The extra 1% allows for float rounding.
        EXPECT_LE(LargestJump(left), kRampStep * 1.01f) << c.name;
        EXPECT_LE(std::abs(left.front()), kRampStep * 1.01f) << c.name;
        // Nothing follows the last sample for LargestJump to compare with, so a sound still going
        // there would pass unnoticed.
        EXPECT_LE(std::abs(left.back()), kRampStep) << c.name;
    }
}

TEST_F(MixerTest, StoppedVoiceReportsStoppedAtOnceWhileItsSoundFades) {
    VoiceId id = Voice(Constant(1.0f, 10000));
    mixer.Play(id);
    Left(1000);
    mixer.Stop(id);
    // Read before any further mixing: the state changes with the call, not when the fade is over.
    EXPECT_EQ(mixer.Status(id).state, VoiceState::Stopped);
    std::vector<float> tail = Left(1000);
    // The fade starts from the level just heard, not from silence or a lower gain.
    EXPECT_GT(tail[0], 0.9f);
    EXPECT_NEAR(SoundingFrames(tail), Mixer::kRampSeconds * kRate, 2);
    EXPECT_EQ(mixer.soundingCount(), 0);
}

TEST_F(MixerTest, PauseKeepsThePositionAndUnPauseGoesOn) {
    VoiceId id = Voice(Constant(0.5f, 10000));
    mixer.Play(id);
    Left(1000);
    mixer.Pause(id);
    Left(1000);
    EXPECT_EQ(mixer.Status(id).state, VoiceState::Paused);
    // The frames mixed while the sound fades out do not count, so the position is exactly where
    // Pause was called.
    EXPECT_NEAR(mixer.Status(id).time, 1000.0 / kRate, 1e-9);
    mixer.UnPause(id);
    Left(500);
    // The 1000 frames before the pause and the 500 after it.
    EXPECT_NEAR(mixer.Status(id).time, 1500.0 / kRate, 1e-9);
}

TEST_F(MixerTest, StereoClipKeepsItsSidesAndMonoFeedsBoth) {
    std::vector<float> sides;
    for (int i = 0; i < 1000; ++i) sides.insert(sides.end(), {0.25f, -0.5f});
    mixer.Play(Voice(std::make_shared<AudioClip>("sides", sides, 2, kRate)));
    mixer.Play(Voice(Constant(0.125f, 1000)));
    std::vector<float> out(2 * 600);
    mixer.Mix(out.data(), 600);
    // Frame 599 lies between the ramps at the two ends of the 1000 frames. The sides come to 0.375
    // and -0.375.
    EXPECT_NEAR(out[2 * 599], 0.25f + 0.125f, 1e-6);
    EXPECT_NEAR(out[2 * 599 + 1], -0.5f + 0.125f, 1e-6);
}

TEST_F(MixerTest, OneShotPlaysOverTheSourceAndStopsWithIt) {
    VoiceId id = Voice(Constant(0.25f, 20000), {.volume = 0.5f});
    mixer.Play(id);
    mixer.PlayOneShot(id, Constant(0.5f, 20000), 0.5f);
    // The one-shot is scaled by its own volume and by the voice's: 0.125 from the clip plus 0.125
    // from the one-shot.
    EXPECT_NEAR(Left(1000)[999], 0.25f * 0.5f + 0.5f * 0.5f * 0.5f, 1e-6);
    mixer.Stop(id);
    // Both clips have 20000 frames, so silence this early can only come from Stop, which ends the
    // one-shot as well.
    Left(1000);
    EXPECT_EQ(mixer.soundingCount(), 0);
}

TEST_F(MixerTest, NextEventIsTheEarliestStartOrEnd) {
    VoiceId ends = Voice(Constant(0.5f, 4410), {.pitch = 2});
    VoiceId starts = Voice(Constant(0.5f, 4410));
    VoiceId loops = Voice(Constant(0.5f, 10), {.loop = true});
    mixer.Play(loops);
    // A looping voice has no end, so alone it leaves no event to wait for.
    EXPECT_TRUE(std::isinf(mixer.SecondsToNextEvent()));
    mixer.Play(ends);
    mixer.Play(starts, 0.02);
    // At pitch 2 the first voice ends after 0.05 s, so the delayed start at 0.02 s comes first.
    EXPECT_NEAR(mixer.SecondsToNextEvent(), 0.02, 1e-6);
    // 882 frames are 0.02 s. The delayed voice has now started and has 0.1 s to go, while the
    // first ends in 0.03 s.
    Left(882);
    EXPECT_NEAR(mixer.SecondsToNextEvent(), 0.03, 1e-6);
}

} // namespace
