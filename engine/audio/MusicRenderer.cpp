#include "engine/audio/MusicRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/audio/NoteName.h"
#include "engine/audio/SoundSynth.h"

namespace qv {

namespace {

// Voices repeat the same notes many times; render each (instrument, note, length) once.
class NoteCache {
public:
    const std::vector<float>& Get(const MusicInstrument& instrument, size_t index, int midi,
                                  int steps, double stepSeconds) {
        auto key = std::make_tuple(index, midi, steps);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second;
        SoundRecipe tuned = MusicRenderer::TuneVoice(instrument.voice, midi, steps * stepSeconds);
        return cache_.emplace(key, SoundSynth::Render(tuned)).first->second;
    }

private:
    std::map<std::tuple<size_t, int, int>, std::vector<float>> cache_;
};

void AddPanned(std::vector<float>& out, size_t firstFrame, const std::vector<float>& mono,
               double volume, double pan) {
    double angle = (pan + 1) * std::numbers::pi / 4; // equal power
    auto left = static_cast<float>(volume * std::cos(angle));
    auto right = static_cast<float>(volume * std::sin(angle));
    size_t frames = std::min(mono.size(), out.size() / 2 - std::min(out.size() / 2, firstFrame));
    for (size_t i = 0; i < frames; ++i) {
        out[2 * (firstFrame + i)] += mono[i] * left;
        out[2 * (firstFrame + i) + 1] += mono[i] * right;
    }
}

double LongestTail(const MusicTrack& track) {
    double tail = 0;
    for (const MusicInstrument& instrument : track.instruments)
        for (const SoundLayer& layer : instrument.voice.layers)
            tail = std::max(tail, layer.delay + layer.envelope.release + layer.envelope.attack +
                                      layer.envelope.decay);
    return tail;
}

} // namespace

SoundRecipe MusicRenderer::TuneVoice(const SoundRecipe& voice, int midi, double seconds) {
    SoundRecipe tuned = voice;
    if (tuned.layers.empty()) return tuned;
    double ratio = NoteFrequency(midi) / tuned.layers.front().frequency;
    for (SoundLayer& layer : tuned.layers) {
        layer.frequency *= ratio;
        Envelope& envelope = layer.envelope;
        envelope.hold = std::max(0.0, seconds - envelope.attack - envelope.decay);
    }
    return tuned;
}

ClipPtr MusicRenderer::RenderClip(const MusicTrack& track) {
    double stepSeconds = track.stepSeconds();
    auto songFrames = static_cast<size_t>(std::llround(track.totalSteps() * stepSeconds * kSampleRate));
    auto tailFrames = static_cast<size_t>(std::ceil(LongestTail(track) * kSampleRate));
    std::vector<float> out(2 * (songFrames + tailFrames), 0.0f);
    NoteCache cache;
    for (size_t entry = 0; entry < track.order.size(); ++entry) {
        const MusicPattern& pattern = track.patterns[track.order[entry]];
        int entryStep = track.StepOfEntry(entry);
        for (const MusicPattern::Line& line : pattern.lines) {
            const MusicInstrument& instrument = track.instruments[line.instrument];
            for (const MusicNote& note : line.notes) {
                const auto& mono = cache.Get(instrument, line.instrument, note.midi, note.length, stepSeconds);
                auto first = static_cast<size_t>(std::llround((entryStep + note.start) * stepSeconds * kSampleRate));
                AddPanned(out, first, mono, instrument.volume, instrument.pan);
            }
        }
    }
    size_t loopStart = 0;
    if (track.loopEntry >= 0) {
        loopStart = static_cast<size_t>(
            std::llround(track.StepOfEntry(static_cast<size_t>(track.loopEntry)) * stepSeconds * kSampleRate));
        size_t wrap = std::min(tailFrames, songFrames - loopStart);
        for (size_t i = 0; i < 2 * wrap; ++i) out[2 * loopStart + i] += out[2 * songFrames + i];
    }
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
    auto clip = std::make_shared<AudioClip>(track.name, std::move(out), 2, kSampleRate);
    if (track.loopEntry >= 0)
        clip->SetLoopRegion(static_cast<int64_t>(loopStart), static_cast<int64_t>(songFrames));
    return clip;
}

} // namespace qv
