/*
 * Adds up the notes of a MusicTrack into one stereo buffer, or wraps a stream that takes the place
 * of that buffer. FramesOf works out the lengths and the loop, and all three kinds of clip use its
 * result, so they share length and loop region. For the full render, AddEntries walks the order,
 * gets each note's mono samples from a NoteCache and pans them into the buffer.
 */
#include "engine/audio/MusicRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/audio/MusicStream.h"
#include "engine/audio/NoteName.h"
#include "engine/audio/SoundSynth.h"

namespace qv {

// Voices repeat the same notes many times; render each (instrument, note, length) once.
class NoteCache {
public:
    // The key leaves out stepSeconds and the recipe, so a cache serves one track only. The
    // returned reference stays good as the cache grows, because a std::map does not move its
    // elements.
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

namespace {

void AddPanned(std::vector<float>& out, size_t firstFrame, const std::vector<float>& mono,
               double volume, double pan) {
    // Pan -1 to 1 becomes an angle from 0 to a quarter turn: -1 gives left 1 and right 0, and 0
    // gives about 0.707 on both sides.
    double angle = (pan + 1) * std::numbers::pi / 4; // equal power
    auto left = static_cast<float>(volume * std::cos(angle));
    auto right = static_cast<float>(volume * std::sin(angle));
    // Cuts the note at the end of the buffer. The inner min keeps the unsigned subtraction from
    // wrapping: with room for 10 frames and a start at 12 it gives 10 - 10 = 0.
    size_t frames = std::min(mono.size(), out.size() / 2 - std::min(out.size() / 2, firstFrame));
    for (size_t i = 0; i < frames; ++i) {
        out[2 * (firstFrame + i)] += mono[i] * left;
        out[2 * (firstFrame + i) + 1] += mono[i] * right;
    }
}

double LongestTail(const MusicTrack& track) {
    double tail = 0;
    // Attack and decay count as well, since TuneVoice keeps them whole even when the note is
    // shorter than both together.
    for (const MusicInstrument& instrument : track.instruments)
        for (const SoundLayer& layer : instrument.voice.layers)
            tail = std::max(tail, layer.delay + layer.envelope.release + layer.envelope.attack +
                                      layer.envelope.decay);
    return tail;
}

} // namespace

// Counts from the song's start so that rounding does not pile up: at 0.125 seconds a step, step 3
// falls on 16537.5 and becomes 16538, while three rounded steps of 5513 would give 16539.
size_t MusicRenderer::FrameOfStep(int step, double stepSeconds) {
    return static_cast<size_t>(std::llround(step * stepSeconds * kSampleRate));
}

SoundRecipe MusicRenderer::TuneVoice(const SoundRecipe& voice, int midi, double seconds) {
    SoundRecipe tuned = voice;
    if (tuned.layers.empty()) return tuned;
    // The first layer is tuned to the note and the others keep their ratio to it: for a note of
    // 220 Hz, layers at 440 and 880 become 220 and 440.
    double ratio = NoteFrequency(midi) / tuned.layers.front().frequency;
    for (SoundLayer& layer : tuned.layers) {
        layer.frequency *= ratio;
        Envelope& envelope = layer.envelope;
        envelope.hold = std::max(0.0, seconds - envelope.attack - envelope.decay);
    }
    return tuned;
}

// Adds the notes of order entries [firstEntry, end) that start before `beforeFrame`, moved
// by `shift` frames.
void MusicRenderer::AddEntries(const MusicTrack& track, size_t firstEntry, size_t beforeFrame,
                               size_t shift, NoteCache& cache, std::vector<float>& out) {
    double stepSeconds = track.stepSeconds();
    for (size_t entry = firstEntry; entry < track.order.size(); ++entry) {
        const MusicPattern& pattern = track.patterns[track.order[entry]];
        int entryStep = track.StepOfEntry(entry);
        for (const MusicPattern::Line& line : pattern.lines) {
            const MusicInstrument& instrument = track.instruments[line.instrument];
            for (const MusicNote& note : line.notes) {
                auto first = FrameOfStep(entryStep + note.start, stepSeconds);
                if (first >= beforeFrame) continue;
                const auto& mono = cache.Get(instrument, line.instrument, note.midi, note.length, stepSeconds);
                AddPanned(out, first + shift, mono, instrument.volume, instrument.pan);
            }
        }
    }
}

MusicRenderer::Frames MusicRenderer::FramesOf(const MusicTrack& track) {
    Frames f;
    double stepSeconds = track.stepSeconds();
    f.song = FrameOfStep(track.totalSteps(), stepSeconds);
    f.tail = static_cast<size_t>(std::ceil(LongestTail(track) * MusicRenderer::kSampleRate));
    if (track.loopEntry >= 0) {
        f.loopStart = FrameOfStep(track.StepOfEntry(static_cast<size_t>(track.loopEntry)), stepSeconds);
        f.loopLength = f.song - f.loopStart;
        // With song 100, tail 10 and loopStart 40, loopLength is 60 and head 10, so the loop
        // region runs from 50 to 110. head never exceeds tail, so the region ends within the clip.
        f.head = std::min(f.tail, f.loopLength);
    }
    return f;
}

namespace {

void SetLoop(AudioClip& clip, const MusicTrack& track, const MusicRenderer::Frames& f) {
    if (track.loopEntry >= 0)
        clip.SetLoopRegion(static_cast<int64_t>(f.loopStart + f.head), static_cast<int64_t>(f.song + f.head));
}

ClipPtr MakeClip(const MusicTrack& track, const MusicRenderer::Frames& f, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>(track.name, std::move(samples), 2, MusicRenderer::kSampleRate);
    SetLoop(*clip, track, f);
    return clip;
}

ClipPtr MakeStreamedClip(const MusicTrack& track, const MusicRenderer::Frames& f,
                         std::shared_ptr<const ClipStream> stream) {
    auto clip = std::make_shared<AudioClip>(track.name, std::move(stream), static_cast<int64_t>(f.total()), 2,
                                            MusicRenderer::kSampleRate);
    SetLoop(*clip, track, f);
    return clip;
}

// Silence, as long as asked for.
class SilentStream : public ClipStream {
public:
    bool Read(int64_t, int frames, float* out) const override {
        std::fill(out, out + 2 * static_cast<size_t>(std::max(0, frames)), 0.0f);
        return true;
    }
};

} // namespace

ClipPtr MusicRenderer::RenderClip(const MusicTrack& track) {
    const Frames f = FramesOf(track);
    std::vector<float> out(2 * (f.song + f.tail), 0.0f);
    NoteCache cache;
    AddEntries(track, 0, SIZE_MAX, 0, cache, out);
    // Lays the notes from the first head frames of the loop once more at the song's end; the cache
    // already holds them.
    if (track.loopEntry >= 0)
        AddEntries(track, static_cast<size_t>(track.loopEntry), f.loopStart + f.head, f.loopLength, cache, out);
    // Clamped only after all notes are in, since a sum may pass 1 and come back as others are
    // added.
    for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
    return MakeClip(track, f, std::move(out));
}

ClipPtr MusicRenderer::StreamClip(const MusicTrack& track) {
    return MakeStreamedClip(track, FramesOf(track), std::make_shared<MusicStream>(track));
}

ClipPtr MusicRenderer::SilentClip(const MusicTrack& track) {
    return MakeStreamedClip(track, FramesOf(track), std::make_shared<SilentStream>());
}

} // namespace qv
