/*
 * Checks the way from a track's text to a MusicTrack and on to an audio clip. Tests that start
 * from text go through the fixture's Read, which gives MusicReader a lookup knowing just one
 * voice, and the tests of sound pass the resulting track to MusicRenderer. Reader tests compare
 * steps, notes and error texts; renderer tests count in frames, 44100 to the second, and look at
 * length, loop points, silence and ringing tails. The loop test compares two renders of the same
 * patterns, so it needs no stored audio.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>

#include "engine/audio/MusicReader.h"
#include "engine/audio/MusicRenderer.h"

using namespace qv;

namespace {

// One voice, "pluck": a short sine with a release the tests can count on.
class MusicTest : public ::testing::Test {
protected:
    MusicTest() {
        SoundLayer layer;
        layer.wave = Waveform::Sine;
        layer.frequency = 261.63;
        // The release of 0.1 s is 4410 frames, so a test can look 2000 frames past a song's end
        // and still be inside the last note's tail.
        layer.envelope = {.attack = 0.01, .decay = 0.02, .sustain = 0.5, .hold = 0, .release = 0.1};
        pluck.name = "pluck";
        pluck.layers.push_back(layer);
    }

    // The path is just a label, as the text comes from the string; it turns up at the front of the
    // error messages the tests compare.
    std::optional<MusicTrack> Read(const std::string& text, std::string& error) {
        return MusicReader::ReadText(text, "song", "music/song.track", voices, error);
    }
    // For texts that must be valid. EXPECT is used because gtest's ASSERT macros cannot leave a
    // function that returns a value. On failure the reader's error is printed and an empty track
    // comes back, so a caller should check sizes with ASSERT before indexing.
    MusicTrack Read(const std::string& text) {
        std::string error;
        auto track = Read(text, error);
        EXPECT_TRUE(track) << error;
        return track.value_or(MusicTrack{});
    }

    SoundRecipe pluck;
    // Holds this and hands out the address of pluck, so the fixture must outlive any use of the
    // lookup. Another name gives nullptr, which the reader reports as "no voice named".
    MusicReader::VoiceLookup voices = [this](const std::string& name) {
        return name == "pluck" ? &pluck : nullptr;
    };
};

const char* kSong = R"(# a test song
tempo 120
steps 2
instrument lead pluck volume 0.5 pan -0.5
instrument bass pluck

pattern intro
  lead C4 - E4 . | G4 - - .
  bass C2 . . .  | . . . .
pattern body
  lead C5 . . .  | . . . .
order intro body body
loop 2
)";

TEST_F(MusicTest, ReadsTempoInstrumentsPatternsAndOrder) {
    MusicTrack track = Read(kSong);
    EXPECT_EQ(track.tempo, 120);
    EXPECT_EQ(track.stepsPerBeat, 2);
    // 60 / 120 is half a second a beat, and 2 steps a beat make 0.25 s a step.
    EXPECT_DOUBLE_EQ(track.stepSeconds(), 0.25);
    ASSERT_EQ(track.instruments.size(), 2u);
    EXPECT_EQ(track.instruments[0].volume, 0.5);
    EXPECT_EQ(track.instruments[0].pan, -0.5);
    ASSERT_EQ(track.patterns.size(), 2u);
    const MusicPattern& intro = track.patterns[0];
    // The bar sign takes no step: lead has four marks on either side of it, which makes 8.
    EXPECT_EQ(intro.steps, 8);
    ASSERT_EQ(intro.lines.size(), 2u);
    const auto& lead = intro.lines[0].notes;
    // C4 with one "-" lasts 2 steps, E4 before a rest lasts 1, and G4 with two lasts 3. Starts
    // count from 0 and rests leave no entry, so eight marks give three notes.
    ASSERT_EQ(lead.size(), 3u);
    EXPECT_EQ(lead[0].midi, 60);
    EXPECT_EQ(lead[0].length, 2);
    EXPECT_EQ(lead[1].start, 2);
    EXPECT_EQ(lead[1].length, 1);
    EXPECT_EQ(lead[2].midi, 67);
    EXPECT_EQ(lead[2].start, 4);
    EXPECT_EQ(lead[2].length, 3);
    EXPECT_EQ(intro.lines[1].instrument, 1u);
    EXPECT_EQ(track.order, (std::vector<size_t>{0, 1, 1}));
    // The file counts order entries from 1 and the track from 0, so "loop 2" becomes entry 1, the
    // first body.
    EXPECT_EQ(track.loopEntry, 1);
    EXPECT_EQ(track.totalSteps(), 24);
}

TEST_F(MusicTest, BrokenTracksAreRefusedWithFileLineAndFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Line and step numbers in the messages count from 1. Faults of the track as a whole, such as
    // a missing tempo, carry the path without a line. The first text has no tempo either, yet must
    // be refused for its order line, so a fault on a line is reported ahead of a missing one.
    const Case cases[] = {
        {"steps 4\norder a", "music/song.track:2: the order names an unknown pattern 'a'"},
        {"tempo fast", "music/song.track:1: tempo must be one number from 20 to 300"},
        {"tempo 90\nsteps 40", "music/song.track:2: steps must be one whole number from 1 to 16"},
        {"tempo 90\ninstrument lead organ", "music/song.track:2: no voice named 'organ'"},
        {"tempo 90\ninstrument lead pluck pan 3", "music/song.track:2: bad instrument setting 'pan 3'"},
        {"tempo 90\ninstrument lead pluck\ninstrument lead pluck", "music/song.track:3: instrument 'lead' is defined twice"},
        {"tempo 90\ninstrument order pluck", "music/song.track:2: 'order' cannot name an instrument"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4 H4", "music/song.track:4: unknown note 'H4'"},
        {"tempo 90\ninstrument a pluck\npattern p\n a - C4", "music/song.track:4: '-' at step 1 holds no note"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4 . -", "music/song.track:4: '-' at step 3 holds no note"},
        {"tempo 90\ninstrument a pluck\ninstrument b pluck\npattern p\n a C4 .\n b C4 . .",
         "music/song.track:6: pattern 'p': 'b' has 3 steps, the lines above have 2"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4\n a D4", "music/song.track:5: instrument 'a' appears twice"},
        {"tempo 90\npattern p\n drums C4", "music/song.track:3: unknown directive or instrument 'drums'"},
        {"tempo 90\nvolume 3", "music/song.track:2: unknown directive or instrument 'volume'"},
        {"tempo 90\ninstrument a pluck\npattern p\norder p", "music/song.track: pattern 'p' has no notes"},
        {"instrument a pluck\npattern p\n a C4\norder p", "music/song.track: no tempo line"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4", "music/song.track: no order line"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4\norder p\nloop 2",
         "music/song.track:6: loop 2 is past the end of the order (1 entries)"},
        {"tempo 90\ninstrument a pluck\npattern p\n a C4\norder p\nloop 0", "music/song.track:6: loop must be"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Read(c.text, error)) << c.text;
        // rfind from position 0 can match only at the start, so an expected text may be just the
        // beginning of the message, as "loop must be" is.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << "\n gave: " << error;
    }
}

TEST_F(MusicTest, RenderedTrackLastsItsStepsAndLoopsOverOneLoopLength) {
    MusicTrack track = Read(kSong);
    ClipPtr clip = MusicRenderer::RenderClip(track);
    EXPECT_EQ(clip->channels(), 2);
    const int64_t secondEntry = 8 * 11025; // 8 steps of a quarter second
    const int64_t songEnd = 24 * 11025;
    // The loop may start later than the entry it returns to, but its length must be exactly that
    // of the two body entries, 16 steps or 176400 frames.
    EXPECT_GE(clip->loopStart(), secondEntry);
    EXPECT_EQ(clip->loopEnd() - clip->loopStart(), songEnd - secondEntry);
    EXPECT_GE(clip->frameCount(), clip->loopEnd());
    // The lead sits left of the middle.
    double left = 0, right = 0;
    // Every seventh frame of the intro is enough to compare the sides. The bass has no pan
    // setting, so the lead's pan of -0.5 has to make the difference.
    for (int64_t i = 0; i < secondEntry; i += 7) {
        left += std::abs(clip->Sample(i, 0));
        right += std::abs(clip->Sample(i, 1));
    }
    EXPECT_GT(left, right);
}

// Where nothing is heard a track is silence of the same length and loop, so playing it takes
// as long as playing the music would.
TEST_F(MusicTest, SilentClipKeepsTheRenderedLengthAndLoop) {
    // One track with a loop and one that ends, since their lengths and loop points come out
    // differently.
    for (const char* text : {kSong, "tempo 120\ninstrument a pluck\npattern p\n a . . . C4\norder p\n"}) {
        MusicTrack track = Read(text);
        ClipPtr heard = MusicRenderer::RenderClip(track);
        ClipPtr silent = MusicRenderer::SilentClip(track);
        EXPECT_EQ(silent->name(), heard->name());
        EXPECT_EQ(silent->channels(), heard->channels());
        EXPECT_EQ(silent->frameCount(), heard->frameCount());
        EXPECT_EQ(silent->loopStart(), heard->loopStart());
        EXPECT_EQ(silent->loopEnd(), heard->loopEnd());
        ASSERT_NE(silent->stream(), nullptr);
        // Filled with 1 beforehand, so a Read that left frames untouched would show up in the
        // peak. Two floats a frame for stereo.
        std::vector<float> frames(2 * static_cast<size_t>(silent->frameCount()), 1.0f);
        ASSERT_TRUE(silent->stream()->Read(0, static_cast<int>(silent->frameCount()), frames.data()));
        float peak = 0;
        for (float sample : frames) peak = std::max(peak, std::abs(sample));
        EXPECT_EQ(peak, 0.0f);
    }
}

// Played round its loop, a track must sound exactly as if its looped part were written out
// again: what follows the jump is the second time round, over the end's ringing notes.
TEST_F(MusicTest, LoopJoinsAsIfTheLoopWereWrittenOutAgain) {
    // At 90 beats a step is 7350 frames, so both renders put every note on the same frame.
    const std::string parts = "tempo 90\ninstrument a pluck\ninstrument b pluck\n"
                              "pattern intro\n a C4 - - E4\n b G3 . . .\n"
                              "pattern body\n a . D4 . G4\n b C3 . . A3\n";
    ClipPtr looped = MusicRenderer::RenderClip(Read(parts + "order intro body body\nloop 2\n"));
    // Six bodies are three rounds of the two-body loop. The walk below covers two, and the third
    // leaves room for a loop that starts later than its entry.
    ClipPtr writtenOut = MusicRenderer::RenderClip(Read(parts + "order intro body body body body body body\n"));
    ASSERT_LE(looped->loopEnd(), writtenOut->frameCount());
    const int64_t loopLength = looped->loopEnd() - looped->loopStart();
    // Walk a looping playback from the loop's start twice round and compare frame by frame.
    int64_t frame = looped->loopStart();
    for (int64_t played = 0; played < 2 * loopLength; ++played) {
        int64_t same = looped->loopStart() + played;
        ASSERT_NEAR(looped->Sample(frame, 0), writtenOut->Sample(same, 0), 1e-5f) << played;
        ASSERT_NEAR(looped->Sample(frame, 1), writtenOut->Sample(same, 1), 1e-5f) << played;
        if (++frame == looped->loopEnd()) frame = looped->loopStart();
    }
}

TEST_F(MusicTest, TrackThatEndsKeepsItsLastNotesRinging) {
    ClipPtr once = MusicRenderer::RenderClip(Read("tempo 120\ninstrument a pluck\npattern p\n a . . . C4\norder p\n"));
    // A step is 5512.5 frames, rounded up here, so this lies 2 frames past the true end at 22050.
    const int64_t songEnd = 4 * 5513; // four eighth-second steps
    EXPECT_EQ(once->loopStart(), 0);
    EXPECT_EQ(once->loopEnd(), once->frameCount());
    ASSERT_GT(once->frameCount(), songEnd + 2000);
    // About 45 ms after the end, within the 0.1 s release of the C4 on the last step.
    EXPECT_NE(once->Sample(songEnd + 2000, 0), 0.0f);
}

TEST_F(MusicTest, HeldNotesSoundLongerThanShortOnes) {
    SoundRecipe shortNote = MusicRenderer::TuneVoice(pluck, 69, 0.25);
    SoundRecipe longNote = MusicRenderer::TuneVoice(pluck, 69, 1.0);
    // Note 69 is A4. The pitch must follow the note number: raising the recipe's rounded 261.63 by
    // nine semitones would give about 440.007 and fail.
    EXPECT_NEAR(shortNote.layers[0].frequency, 440, 1e-9);
    // All of the extra 0.75 s must go into the held part; attack, decay and release do not stretch
    // with the note.
    EXPECT_NEAR(longNote.length() - shortNote.length(), 0.75, 1e-9);
}

} // namespace
