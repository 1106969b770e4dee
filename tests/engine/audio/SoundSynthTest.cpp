/*
 * Checks that JSON sound recipes are read into layers and rendered into samples with the right
 * length, loudness and pitch. Read turns the text into a SoundRecipe and SoundSynth::Render turns
 * that into mono samples, which Peak and MeasuredFrequency then measure over a window. Measuring
 * in this way keeps the tests free of stored audio and lets them allow a tolerance. The reader's
 * tests stop before rendering and compare fields, or the start of the error text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stop_token>
#include <string>

#include "engine/audio/SoundRecipeReader.h"
#include "engine/audio/SoundSynth.h"

using namespace qv;

namespace {

// For recipes that must be valid: a refused one fails the test with the reader's error, and an
// empty recipe stands in so the caller can go on.
SoundRecipe Read(const std::string& text) {
    std::string error;
    auto recipe = SoundRecipeReader::ReadText(text, "test", "test.json", error);
    EXPECT_TRUE(recipe) << error;
    return recipe.value_or(SoundRecipe{});
}

// Loudest sample in [from, to), whatever its sign. A window that runs past the end is cut off
// there, and one with no samples gives 0.
float Peak(const std::vector<float>& samples, size_t from, size_t to) {
    float peak = 0;
    for (size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// Zero crossings per second of a plain tone tell its pitch.
double MeasuredFrequency(const std::vector<float>& samples, size_t from, size_t to) {
    // A cycle crosses zero twice, hence the division by 2: 440 Hz over 0.3 s crosses about 264
    // times, and 132 cycles / 0.3 s is 440. The window must lie inside the samples, as its end is
    // not cut off here.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
    return crossings / 2.0 / (static_cast<double>(to - from) / SoundSynth::kSampleRate);
}

TEST(SoundSynthTest, SameRecipeGivesTheSameSamplesAndTheSeedMatters) {
    const char* noise = R"({"wave": "noise", "frequency": 3000, "seed": 7,
                            "envelope": {"attack": 0.01, "hold": 0.05, "release": 0.05}})";
    auto first = SoundSynth::Render(Read(noise));
    EXPECT_EQ(first, SoundSynth::Render(Read(noise)));
    SoundRecipe reseeded = Read(noise);
    // Only the seed differs from the first recipe, so a difference in the samples can come from
    // nothing else.
    reseeded.layers[0].seed = 8;
    EXPECT_NE(first, SoundSynth::Render(reseeded));
}

// A worker making a note for a stream that is going away asks the render to stop: it gives
// nothing rather than a note cut short; a render nobody stops is the same as one without a token.
TEST(SoundSynthTest, RenderAskedToStopGivesNothing) {
    SoundRecipe longNote = Read(R"({"layers": [
        {"wave": "sine", "frequency": 220, "envelope": {"attack": 0.01, "hold": 2.0, "release": 0.5}},
        {"wave": "saw", "frequency": 110, "delay": 0.5, "envelope": {"attack": 0.01, "hold": 1.0, "release": 0.5}}]})");
    std::stop_source going;
    // This token's source never asks for a stop, so passing it must not change a single sample.
    EXPECT_EQ(SoundSynth::Render(longNote, std::stop_source().get_token()), SoundSynth::Render(longNote));
    // Asked before the render begins, so the result does not depend on timing between threads.
    going.request_stop();
    EXPECT_TRUE(SoundSynth::Render(longNote, going.get_token()).empty());
}

TEST(SoundSynthTest, LengthFollowsTheEnvelopeAndLayerDelays) {
    SoundRecipe recipe = Read(R"({"layers": [
        {"wave": "sine", "envelope": {"attack": 0.01, "decay": 0.02, "hold": 0.1, "release": 0.07}},
        {"wave": "sine", "delay": 0.15, "envelope": {"attack": 0.01, "decay": 0.0, "hold": 0.0, "release": 0.09}}]})");
    // The layer that ends last decides: the first ends at 0.01 + 0.02 + 0.1 + 0.07 = 0.2 s, the
    // second at 0.15 + 0.01 + 0.09 = 0.25 s. The delay counts, and lengths are not added up.
    EXPECT_DOUBLE_EQ(recipe.length(), 0.25);
    auto samples = SoundSynth::Render(recipe);
    // One sample either way is left for rounding the time to whole samples.
    EXPECT_NEAR(static_cast<double>(samples.size()), 0.25 * SoundSynth::kSampleRate, 1);
}

// A square wave stays at its full height in both halves of a cycle, so the peak of a short window
// reads the envelope directly. By its times the attack ends at 20 ms, the decay at 40, the hold at
// 140 and the release at 240.
TEST(SoundSynthTest, EnvelopeShapesTheVolume) {
    SoundRecipe recipe = Read(R"({"wave": "square", "frequency": 220, "volume": 1,
        "envelope": {"attack": 0.02, "decay": 0.02, "sustain": 0.5, "hold": 0.1, "release": 0.1}})");
    auto samples = SoundSynth::Render(recipe);
    const size_t ms = SoundSynth::kSampleRate / 1000;
    EXPECT_LT(std::abs(samples.front()), 0.01f);     // starts from silence
    // 2 ms is a tenth of the attack, so the volume should have reached about 0.1.
    EXPECT_LT(Peak(samples, 0, 2 * ms), 0.15f);      // still rising
    EXPECT_GT(Peak(samples, 15 * ms, 25 * ms), 0.9f); // full at the attack's end
    // The window keeps clear of the decay before it and the release after it.
    EXPECT_NEAR(Peak(samples, 60 * ms, 120 * ms), 0.5f, 0.06f); // sustain level
    EXPECT_LT(Peak(samples, samples.size() - ms, samples.size()), 0.01f); // ends in silence
}

TEST(SoundSynthTest, PitchFollowsFrequencySlideAndJumps) {
    struct Case {
        const char* recipe;
        double from, to; // seconds of the window measured
        double expected;
    };
    // Each window lies where the pitch is known. The jump comes at 0.2 s, before its window opens.
    // From 0.1 to 0.2 s the arpeggio is on its second entry, 7 semitones up: 440 * 2^(7/12) =
    // 659.26. A slide of 12 semitones a second reaches the octave at 1 s, the middle of its
    // window, so the slightly lower and higher halves even out.
    const Case cases[] = {
        {R"({"wave": "sine", "frequency": 440, "envelope": {"hold": 0.5}})", 0.1, 0.4, 440},
        {R"({"wave": "sine", "note": "A3", "envelope": {"hold": 0.5}})", 0.1, 0.4, 220},
        {R"({"wave": "sine", "frequency": 440, "jumps": [{"at": 0.2, "semitones": 12}], "envelope": {"hold": 0.5}})", 0.25, 0.45, 880},
        {R"({"wave": "sine", "frequency": 440, "arpeggio": {"interval": 0.1, "semitones": [0, 7, 12]}, "envelope": {"hold": 0.5}})", 0.1, 0.2, 659.26},
        {R"({"wave": "sine", "frequency": 440, "slide": 12, "envelope": {"hold": 1.2}})", 0.95, 1.05, 880},
    };
    for (const Case& c : cases) {
        auto samples = SoundSynth::Render(Read(c.recipe));
        auto from = static_cast<size_t>(c.from * SoundSynth::kSampleRate);
        auto to = static_cast<size_t>(c.to * SoundSynth::kSampleRate);
        // Counting whole crossings is coarse: over 0.1 s one crossing more or less shifts the
        // result by 5 Hz. The 3 percent allows for that.
        EXPECT_NEAR(MeasuredFrequency(samples, from, to), c.expected, c.expected * 0.03) << c.recipe;
    }
}

TEST(SoundSynthTest, LowPassSoftensAndHighPassThins) {
    // Left without its braces so that a filter can be added to the same layer. The tone at 4000
    // lies far above both cutoffs of 300, so the low pass must take most of it away and the high
    // pass must let it through.
    const std::string base = R"("wave": "square", "frequency": 4000, "volume": 1, "envelope": {"hold": 0.2})";
    auto plain = SoundSynth::Render(Read("{" + base + "}"));
    auto low = SoundSynth::Render(Read("{" + base + R"(, "lowPass": {"cutoff": 300}})"));
    auto high = SoundSynth::Render(Read("{" + base + R"(, "highPass": {"cutoff": 300}})"));
    // Skipping the first 2000 samples keeps the onset out of the comparison.
    size_t from = 2000, to = 8000;
    EXPECT_LT(Peak(low, from, to), 0.2f * Peak(plain, from, to));
    EXPECT_GT(Peak(high, from, to), 0.7f * Peak(plain, from, to));
}

TEST(SoundSynthTest, EveryWaveformRenders) {
    for (const char* wave : {"square", "saw", "triangle", "sine", "noise"}) {
        auto samples = SoundSynth::Render(Read(std::string(R"({"wave": ")") + wave + R"(", "frequency": 300})"));
        EXPECT_GT(Peak(samples, 0, samples.size()), 0.1f) << wave;
        // Full scale is 1, and noise must keep within it too.
        EXPECT_LE(Peak(samples, 0, samples.size()), 1.0f) << wave;
    }
}

TEST(SoundRecipeReaderTest, BrokenRecipesAreRefusedWithTheirFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // A message names the field by its path, with list entries counted from 0, as in
    // layers[1].comment. Once "layers" is given, sound fields such as "wave" belong inside the
    // entries and are unknown beside it.
    const Case cases[] = {
        {"{", "test.json: not valid JSON"},
        {"[1]", "test.json: a sound must be a JSON object"},
        {R"({"wave": "buzz"})", "test.json: wave: must be one of square, saw, triangle, sine, noise"},
        {R"({"frequncy": 300})", "test.json: frequncy: unknown field"},
        {R"({"frequency": -3})", "test.json: frequency: must be a number from 10 to 20000"},
        {R"({"note": "H4"})", "test.json: note: must be a note name"},
        {R"({"note": "C4", "frequency": 300})", "test.json: note: give either note or frequency"},
        {R"({"envelope": {"attack": "slow"}})", "test.json: envelope.attack: must be a number from 0 to 60"},
        {R"({"envelope": {"sustain": 2}})", "test.json: envelope.sustain: must be a number from 0 to 1"},
        {R"({"lowPass": {"sweep": 1}})", "test.json: lowPass.cutoff: is missing"},
        {R"({"arpeggio": {"interval": 0.1, "semitones": []}})", "test.json: arpeggio.semitones: an arpeggio needs"},
        {R"({"jumps": [{"at": 0.1, "semis": 3}]})", "test.json: jumps[0].semis: unknown field"},
        {R"({"seed": 1.5})", "test.json: seed: must be a whole number"},
        {R"({"layers": []})", "test.json: layers: a sound needs at least one layer"},
        {R"({"layers": [{"wave": "sine"}, {"comment": "x"}]})", "test.json: layers[1].comment: unknown field"},
        {R"({"layers": [{"wave": "sine"}], "wave": "saw"})", "test.json: wave: unknown field"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SoundRecipeReader::ReadText(c.text, "test", "test.json", error)) << c.text;
        // Only the start of the message has to match, so longer explanations may be left out of
        // the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST(SoundRecipeReaderTest, ReadsEveryField) {
    // Without "layers" the object itself describes the one layer. A "comment" is accepted at this
    // level, though not inside an entry of "layers".
    SoundRecipe recipe = Read(R"({"wave": "saw", "frequency": 330, "slide": -2, "slideAccel": 1,
        "vibrato": {"depth": 0.3, "rate": 5, "delay": 0.1}, "duty": 0.25, "dutySweep": 0.5,
        "envelope": {"attack": 0, "decay": 0.1, "sustain": 0.4, "hold": 0.2, "release": 0.3},
        "lowPass": {"cutoff": 2000, "sweep": -1, "resonance": 1.2}, "highPass": {"cutoff": 80},
        "jumps": [{"at": 0.05, "semitones": 5}], "arpeggio": {"interval": 0.05, "semitones": [0, 4]},
        "volume": 0.4, "delay": 0.02, "seed": 99, "comment": "all of it"})");
    ASSERT_EQ(recipe.layers.size(), 1u);
    const SoundLayer& layer = recipe.layers[0];
    EXPECT_EQ(layer.wave, Waveform::Saw);
    EXPECT_EQ(layer.frequency, 330);
    EXPECT_EQ(layer.slide, -2);
    EXPECT_EQ(layer.slideAccel, 1);
    EXPECT_EQ(layer.vibrato.rate, 5);
    EXPECT_EQ(layer.duty, 0.25);
    EXPECT_EQ(layer.dutySweep, 0.5);
    // The recipe gives 0 and the reader raises it.
    EXPECT_GT(layer.envelope.attack, 0); // never an instant start
    EXPECT_EQ(layer.envelope.release, 0.3);
    EXPECT_EQ(layer.lowPass.resonance, 1.2);
    EXPECT_EQ(layer.highPass.cutoff, 80);
    ASSERT_EQ(layer.jumps.size(), 1u);
    EXPECT_EQ(layer.jumps[0].semitones, 5);
    EXPECT_EQ(layer.arpeggio.semitones, (std::vector<double>{0, 4}));
    EXPECT_EQ(layer.delay, 0.02);
    EXPECT_EQ(layer.seed, 99u);
}

} // namespace
