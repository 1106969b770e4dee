#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioContent.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/MusicRenderer.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/SynthesisGate.h"
#include "engine/audio/VoicePlayback.h"

using namespace qv;

namespace {

using namespace std::chrono_literals;

// Reads frames of a stream as a player does, waiting while the worker makes their notes.
std::vector<float> ReadWhenReady(const ClipStream& stream, int64_t first, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    while (!stream.Read(first, frames, out.data())) std::this_thread::sleep_for(1ms);
    return out;
}

MusicTrack GameTrack(const std::string& name) {
    AudioContent content;
    content.Load(QUORVANE_ASSETS);
    for (const MusicTrack& track : content.tracks)
        if (track.name == name) return track;
    ADD_FAILURE() << "no track " << name;
    return {};
}

// Compares the stream's frames [first, end) with the whole render, a block at a time.
void ExpectSameFrames(const MusicStream& stream, const AudioClip& whole, int64_t first, int64_t end,
                      const std::string& what) {
    constexpr int kBlock = VoicePlayback::kStreamBlockFrames;
    for (int64_t at = first; at < end; at += kBlock) {
        const int frames = static_cast<int>(std::min<int64_t>(kBlock, end - at));
        std::vector<float> read = ReadWhenReady(stream, at, frames);
        for (int i = 0; i < 2 * frames; ++i)
            ASSERT_EQ(read[static_cast<size_t>(i)], whole.samples()[static_cast<size_t>(2 * at + i)])
                << what << ": frame " << at + i / 2 << " channel " << i % 2;
    }
}

// The game's title track and a looping level track, streamed, are the very frames of the whole
// render; the second time round the loop too, after the worker has let go of the notes and made
// them again.
TEST(MusicStreamTest, StreamedTrackIsTheWholeRenderFrameForFrame) {
    for (const char* name : {"firstLight", "warpDream"}) {
        MusicTrack track = GameTrack(name);
        ClipPtr whole = MusicRenderer::RenderClip(track);
        ClipPtr streamed = MusicRenderer::StreamClip(track);
        ASSERT_NE(streamed->stream(), nullptr);
        EXPECT_TRUE(streamed->samples().empty()) << "a streamed track holds no whole copy";
        EXPECT_EQ(streamed->frameCount(), whole->frameCount()) << name;
        EXPECT_EQ(streamed->loopStart(), whole->loopStart()) << name;
        EXPECT_EQ(streamed->loopEnd(), whole->loopEnd()) << name;
        const auto& stream = dynamic_cast<const MusicStream&>(*streamed->stream());
        ExpectSameFrames(stream, *whole, 0, whole->frameCount(), std::string(name) + ", first time");
        ExpectSameFrames(stream, *whole, whole->loopStart(), whole->loopEnd(), std::string(name) + ", round the loop");
    }
}

// While the synthesis gate is held, a stream makes nothing however often it is read, and one
// going away then ends at once; released, it makes the very frames of the whole render.
TEST(MusicStreamTest, HeldWorkersMakeNoNotesUntilReleased) {
    MusicTrack track = GameTrack("firstLight");
    ClipPtr whole = MusicRenderer::RenderClip(track);
    SynthesisGate::Hold();
    { MusicStream goneWhileHeld(track); }
    MusicStream stream(track);
    std::vector<float> out(2 * VoicePlayback::kStreamBlockFrames);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(stream.Read(0, VoicePlayback::kStreamBlockFrames, out.data()));
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(stream.heldSamples(), 0u);
    SynthesisGate::Release();
    ExpectSameFrames(stream, *whole, 0, 4 * VoicePlayback::kStreamBlockFrames, "after the release");
}

// The stream keeps only the notes around the place read: moving there, the worker lets go of
// those it made for the start before it makes the new ones.
TEST(MusicStreamTest, HoldsOnlyTheNotesAroundThePlaceRead) {
    MusicTrack track = GameTrack("firstLight");
    MusicStream stream(track);
    ReadWhenReady(stream, 0, VoicePlayback::kStreamBlockFrames);
    ReadWhenReady(stream, stream.frameCount() / 2, VoicePlayback::kStreamBlockFrames);
    const double heldSeconds = static_cast<double>(stream.heldSamples()) / 44100;
    const double trackSeconds = static_cast<double>(stream.frameCount()) / 44100;
    EXPECT_GT(heldSeconds, 0);
    EXPECT_LT(heldSeconds, trackSeconds / 4) << "notes held for " << heldSeconds << " s of a " << trackSeconds
                                             << " s track";
}

// A stand-in stream with known frames that is not ready for its first few reads, to show how
// a playback reads blocks: at block edges, round a loop, at any pitch.
class CountingStream : public ClipStream {
public:
    explicit CountingStream(int missesFirst) : misses_(missesFirst) {}
    static float Value(int64_t frame, int channel) {
        return static_cast<float>(std::sin(0.001 * static_cast<double>(frame)) * (channel ? 0.5 : 1.0));
    }
    bool Read(int64_t first, int frames, float* out) const override {
        if (misses_ > 0) {
            --misses_;
            return false;
        }
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = Value(first + i, 0);
            out[2 * i + 1] = Value(first + i, 1);
        }
        return true;
    }

private:
    mutable int misses_;
};

std::vector<float> Mixed(ClipPtr clip, const VoiceSettings& settings, int blocks) {
    Mixer mixer(44100);
    VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, std::move(clip));
    mixer.SetSettings(voice, settings);
    mixer.Play(voice);
    std::vector<float> out, block(2 * 1000);
    for (int i = 0; i < blocks; ++i) {
        mixer.Mix(block.data(), 1000);
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

TEST(MusicStreamTest, StreamedClipPlaysAsTheSameClipInMemory) {
    constexpr int64_t kFrames = 3 * VoicePlayback::kStreamBlockFrames + 123;
    std::vector<float> samples(2 * kFrames);
    for (int64_t f = 0; f < kFrames; ++f) {
        samples[static_cast<size_t>(2 * f)] = CountingStream::Value(f, 0);
        samples[static_cast<size_t>(2 * f + 1)] = CountingStream::Value(f, 1);
    }
    struct Case {
        const char* what;
        float pitch;
        bool loop;
    };
    for (const Case& c : {Case{"straight through", 1.0f, false}, Case{"round the loop", 1.0f, true},
                          Case{"faster, round the loop", 1.37f, true}, Case{"slower", 0.61f, false}}) {
        auto inMemory = std::make_shared<AudioClip>("c", samples, 2, 44100);
        auto streamed = std::make_shared<AudioClip>("c", std::make_shared<CountingStream>(0), kFrames, 2, 44100);
        // A loop whose seam falls inside blocks, not on their edges.
        inMemory->SetLoopRegion(1000, kFrames - 500);
        streamed->SetLoopRegion(1000, kFrames - 500);
        VoiceSettings settings{.volume = 0.8f, .pitch = c.pitch, .loop = c.loop};
        EXPECT_EQ(Mixed(streamed, settings, 40), Mixed(inMemory, settings, 40)) << c.what;
    }
}

// While its first block is not ready the track holds its place, silent, and then starts from
// its beginning: nothing of it is skipped.
TEST(MusicStreamTest, TrackNotReadyYetStartsFromItsBeginningOnceReady) {
    constexpr int64_t kFrames = 2 * VoicePlayback::kStreamBlockFrames;
    std::vector<float> samples(2 * kFrames);
    for (int64_t f = 0; f < kFrames; ++f) {
        samples[static_cast<size_t>(2 * f)] = CountingStream::Value(f, 0);
        samples[static_cast<size_t>(2 * f + 1)] = CountingStream::Value(f, 1);
    }
    Mixer mixer(44100);
    VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, std::make_shared<AudioClip>("late", std::make_shared<CountingStream>(3), kFrames, 2, 44100));
    mixer.Play(voice);
    std::vector<float> block(2 * 1000);
    for (int i = 0; i < 3; ++i) {
        mixer.Mix(block.data(), 1000);
        EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float s) { return s == 0; })) << "block " << i;
        EXPECT_EQ(mixer.Status(voice).state, VoiceState::Playing);
        EXPECT_EQ(mixer.Status(voice).time, 0.0);
    }
    std::vector<float> late;
    for (int i = 0; i < 5; ++i) {
        mixer.Mix(block.data(), 1000);
        late.insert(late.end(), block.begin(), block.end());
    }
    EXPECT_EQ(late, Mixed(std::make_shared<AudioClip>("now", samples, 2, 44100), {}, 5));
}

// The game's library streams its music where it is heard, and the stream sounds through the
// mixer; where nothing is heard a track is silence of the same length, holding no samples.
TEST(MusicStreamTest, LibraryStreamsMusicAndKeepsSilentTracksEmpty) {
    ClipLibrary heard;
    ASSERT_TRUE(heard.LoadAssets(QUORVANE_ASSETS));
    ClipPtr title = heard.Get("firstLight");
    ASSERT_TRUE(title && title->stream());
    Mixer mixer(44100);
    VoiceId voice = mixer.CreateVoice();
    mixer.SetClip(voice, title);
    mixer.Play(voice);
    std::vector<float> block(2 * 1024);
    float peak = 0;
    for (int i = 0; i < 2000 && peak == 0; ++i) {
        mixer.Mix(block.data(), 1024);
        for (float s : block) peak = std::max(peak, std::abs(s));
        if (peak == 0) std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(peak, 0.0f);

    ClipLibrary silent;
    silent.SetMusicSilent(true);
    ASSERT_TRUE(silent.LoadAssets(QUORVANE_ASSETS));
    ClipPtr quiet = silent.Get("firstLight");
    ASSERT_TRUE(quiet && quiet->stream());
    EXPECT_EQ(quiet->frameCount(), title->frameCount());
    EXPECT_TRUE(quiet->samples().empty());
    std::vector<float> frames = ReadWhenReady(*quiet->stream(), quiet->frameCount() / 2, 4096);
    EXPECT_TRUE(std::all_of(frames.begin(), frames.end(), [](float s) { return s == 0; }));
}

} // namespace
