/*
 * Synthesises a recipe into samples: the buffer is sized to the layer that ends last, each layer
 * is added into it in turn, and the sum is clamped. For each sample RenderLayer works out the
 * pitch, draws from the oscillator, filters, and scales by envelope and gain. Each layer has its
 * own oscillator and filters, so no state passes between layers.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/BiquadFilter.h"
#include "engine/audio/Oscillator.h"

namespace qv {

namespace {
constexpr int kRetuneEvery = 16;    // samples between filter retunings
constexpr int kStopCheckEvery = 4096; // samples between looks at whether to stop

double PitchOffset(const SoundLayer& layer, double t) {
    double semitones = layer.slide * t + 0.5 * layer.slideAccel * t * t;
    for (const PitchJump& jump : layer.jumps)
        if (t >= jump.at) semitones += jump.semitones;
    const Arpeggio& arp = layer.arpeggio;
    if (arp.interval > 0 && !arp.semitones.empty()) {
        auto step = static_cast<size_t>(t / arp.interval);
        // Past the end the last step holds: at an interval of 0.05, t = 0.12 gives step 2, which a
        // list of two steps limits to index 1.
        semitones += arp.semitones[std::min(step, arp.semitones.size() - 1)];
    }
    const Vibrato& vib = layer.vibrato;
    // Time is counted from the delay, so the sine starts at 0 and the pitch does not jump.
    if (vib.depth != 0 && t >= vib.delay)
        semitones += vib.depth * std::sin(2 * std::numbers::pi * vib.rate * (t - vib.delay));
    return semitones;
}

double SweptCutoff(const FilterSettings& filter, double t) {
    return filter.cutoff * std::pow(2.0, filter.sweep * t);
}
} // namespace

int64_t SoundSynth::FrameCount(const SoundRecipe& recipe) {
    return static_cast<int64_t>(std::ceil(recipe.length() * kSampleRate));
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, std::stop_token stop) {
    std::vector<float> out(static_cast<size_t>(FrameCount(recipe)), 0.0f);
    // A stopped render returns an empty buffer, never a partly filled one.
    for (const SoundLayer& layer : recipe.layers)
        if (!RenderLayer(layer, recipe.volume, out, stop)) return {};
    // Clamped only after every layer is in, so that layers which cancel out are not cut short
    // first.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
    return out;
}

ClipPtr SoundSynth::RenderClip(const SoundRecipe& recipe) {
    return std::make_shared<AudioClip>(recipe.name, Render(recipe), 1, kSampleRate);
}

bool SoundSynth::RenderLayer(const SoundLayer& layer, double volume, std::vector<float>& out,
                             const std::stop_token& stop) {
    Oscillator oscillator(layer.wave, layer.seed);
    BiquadFilter lowPass(BiquadFilter::Kind::LowPass);
    BiquadFilter highPass(BiquadFilter::Kind::HighPass);
    auto first = static_cast<size_t>(std::llround(layer.delay * kSampleRate));
    auto count = static_cast<size_t>(std::ceil(layer.envelope.length() * kSampleRate));
    double gain = layer.volume * volume;
    // Rounding the delay and the length separately can overshoot the buffer: 0.5 and 0.3 samples
    // make 1 + 1, but the buffer holds ceil(0.8) = 1.
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        if (i % kStopCheckEvery == 0 && stop.stop_requested()) return false;
        double t = static_cast<double>(i) / kSampleRate;
        // True at i = 0 too, so a filter is tuned before its first sample.
        if (i % kRetuneEvery == 0) {
            if (layer.lowPass.cutoff > 0)
                lowPass.Tune(SweptCutoff(layer.lowPass, t), layer.lowPass.resonance, kSampleRate);
            if (layer.highPass.cutoff > 0)
                highPass.Tune(SweptCutoff(layer.highPass, t), layer.highPass.resonance, kSampleRate);
        }
        double frequency = layer.frequency * std::pow(2.0, PitchOffset(layer, t) / 12);
        double duty = layer.duty + layer.dutySweep * t;
        float sample = oscillator.Next(std::clamp(frequency, 10.0, 20000.0), duty, kSampleRate);
        if (layer.lowPass.cutoff > 0) sample = lowPass.Process(sample);
        if (layer.highPass.cutoff > 0) sample = highPass.Process(sample);
        out[first + i] += static_cast<float>(sample * layer.envelope.At(t) * gain);
    }
    return true;
}

} // namespace qv
