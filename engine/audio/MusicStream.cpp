/*
 * Plays a track without rendering it whole. The constructor works out where the notes fall and
 * then starts a worker thread, which renders the notes around the place last read and drops the
 * rest. Read publishes its place in head_, mixes the notes that sound in the block, and returns
 * false when one of them is not made yet. The layout stays fixed once the worker runs; the notes'
 * samples and made flags change, and notesLock_ guards those.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/audio/MusicRenderer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/SynthesisGate.h"

namespace qv {

namespace {
// The first frames made when the place read moves: the block being read and the next.
constexpr int64_t kFirstFrames = 8192;
// The worker looks again this often while nothing wakes it.
constexpr auto kIdleCheck = std::chrono::milliseconds(100);

int64_t Frames(double seconds) { return static_cast<int64_t>(seconds * SoundSynth::kSampleRate); }
} // namespace

MusicStream::MusicStream(const MusicTrack& track) {
    const MusicRenderer::Frames f = MusicRenderer::FramesOf(track);
    frameCount_ = static_cast<int64_t>(f.total());
    if (track.loopEntry >= 0) {
        loopStart_ = static_cast<int64_t>(f.loopStart + f.head);
        loopEnd_ = static_cast<int64_t>(f.song + f.head);
    }
    Lay(track, 0, SIZE_MAX, 0);
    if (track.loopEntry >= 0) Lay(track, static_cast<size_t>(track.loopEntry), f.loopStart + f.head, f.loopLength);
    byStart_.resize(placed_.size());
    for (size_t i = 0; i < byStart_.size(); ++i) byStart_[i] = i;
    // Only the index is sorted; placed_ keeps the order in which the whole render adds its notes.
    std::stable_sort(byStart_.begin(), byStart_.end(),
                     [this](size_t a, size_t b) { return placed_[a].start < placed_[b].start; });
    // Started last, because the worker reads the lists filled above without a lock.
    worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

MusicStream::~MusicStream() {
    // The worker must have ended before any member it uses is destroyed. The stop request also
    // ends its wait and reaches the synthesis.
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

// The notes of order entries [firstEntry, end) that start before `beforeFrame`, moved by
// `shift` frames, as MusicRenderer's whole render adds them.
void MusicStream::Lay(const MusicTrack& track, size_t firstEntry, size_t beforeFrame, size_t shift) {
    const double stepSeconds = track.stepSeconds();
    for (size_t entry = firstEntry; entry < track.order.size(); ++entry) {
        const MusicPattern& pattern = track.patterns[track.order[entry]];
        const int entryStep = track.StepOfEntry(entry);
        for (const MusicPattern::Line& line : pattern.lines) {
            const MusicInstrument& instrument = track.instruments[line.instrument];
            const double angle = (instrument.pan + 1) * std::numbers::pi / 4; // equal power
            const auto left = static_cast<float>(instrument.volume * std::cos(angle));
            const auto right = static_cast<float>(instrument.volume * std::sin(angle));
            for (const MusicNote& note : line.notes) {
                size_t first = MusicRenderer::FrameOfStep(entryStep + note.start, stepSeconds);
                if (first >= beforeFrame) continue;
                // Equal notes share one Note, so their samples are made once; each placing keeps
                // its own start and gains.
                auto key = std::make_tuple(line.instrument, note.midi, note.length);
                auto found = noteIndex_.find(key);
                if (found == noteIndex_.end()) {
                    auto made = std::make_unique<Note>();
                    made->tuned = MusicRenderer::TuneVoice(instrument.voice, note.midi, note.length * stepSeconds);
                    found = noteIndex_.emplace(key, notes_.size()).first;
                    notes_.push_back(std::move(made));
                }
                const Note& sound = *notes_[found->second];
                auto frames = static_cast<int64_t>(std::ceil(sound.tuned.length() * SoundSynth::kSampleRate));
                auto start = static_cast<int64_t>(first + shift);
                // Cuts the note at the clip's end: with frameCount_ 1000, a note of 300 frames at
                // 900 keeps 100, and one starting at 1000 is dropped.
                frames = std::min(frames, std::max<int64_t>(0, frameCount_ - start));
                if (frames <= 0) continue;
                longest_ = std::max(longest_, frames);
                placed_.push_back({found->second, start, frames, left, right});
            }
        }
    }
}

// Indices of the placed notes that sound within frames [first, end), in placed order.
void MusicStream::Overlapping(int64_t first, int64_t end, std::vector<size_t>& found) const {
    // No placed note is longer than longest_, so one starting before first - longest_ has already
    // ended. With first 10000 and longest_ 4000 the search begins at 6000; a 4000-frame note there
    // ends at 10000 and fails the test below.
    auto from = std::lower_bound(byStart_.begin(), byStart_.end(), first - longest_,
                                 [this](size_t i, int64_t frame) { return placed_[i].start < frame; });
    for (auto it = from; it != byStart_.end() && placed_[*it].start < end; ++it) {
        const Placed& p = placed_[*it];
        if (p.start + p.frames > first) found.push_back(*it);
    }
    // Back to placed order, so that Read sums the floats in the same order as the whole render.
    std::sort(found.begin(), found.end());
}

bool MusicStream::Read(int64_t first, int frames, float* out) const {
    frames = std::max(0, frames);
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    // Stored before the notes are checked, so the worker learns the new place even when this call
    // returns false.
    head_.store(first, std::memory_order_relaxed);
    const int64_t end = std::min(first + frames, frameCount_);
    std::vector<size_t> sounding;
    Overlapping(first, end, sounding);
    // Held from the check to the end of the mixing, or LetGo could take samples away in between.
    std::shared_lock lock(notesLock_);
    for (size_t i : sounding)
        if (!notes_[placed_[i].note]->made) {
            // out is still silent here, as mixing begins only when every note is there.
            lock.unlock();
            wake_.notify_one();
            return false;
        }
    for (size_t i : sounding) {
        const Placed& p = placed_[i];
        const std::vector<float>& mono = notes_[p.note]->mono;
        const int64_t from = std::max(first, p.start);
        const int64_t to = std::min(end, p.start + p.frames);
        for (int64_t frame = from; frame < to; ++frame) {
            const float sample = mono[static_cast<size_t>(frame - p.start)];
            out[2 * (frame - first)] += sample * p.left;
            out[2 * (frame - first) + 1] += sample * p.right;
        }
    }
    lock.unlock();
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    return true;
}

size_t MusicStream::heldSamples() const {
    std::shared_lock lock(notesLock_);
    size_t held = 0;
    for (const auto& note : notes_) held += note->mono.size();
    return held;
}

// The notes that sound near `head`, marked in `keep` and listed nearest first: the block read
// and the next, the seconds ahead (going round the loop at its end), then those just behind.
std::vector<size_t> MusicStream::NotesAround(int64_t head, std::vector<bool>& keep) const {
    keep.assign(notes_.size(), false);
    std::vector<size_t> order, found;
    auto add = [&](int64_t from, int64_t to) {
        found.clear();
        Overlapping(std::max<int64_t>(0, from), std::min(to, frameCount_), found);
        for (size_t i : found) {
            size_t note = placed_[i].note;
            if (keep[note]) continue;
            keep[note] = true;
            order.push_back(note);
        }
    };
    const int64_t ahead = head + Frames(kAheadSeconds);
    // The short span goes first because Overlapping lists notes in placed order, not by time; the
    // longer span then skips those already kept.
    add(head, head + kFirstFrames);
    add(head, ahead);
    if (loopEnd_ > loopStart_ && ahead > loopEnd_) {
        add(loopStart_, loopStart_ + kFirstFrames);
        // With loopEnd_ 100000, ahead 130000 and loopStart_ 20000, this keeps 20000 to 50000,
        // where playing goes on after the jump.
        add(loopStart_, loopStart_ + (ahead - loopEnd_));
    }
    add(head - Frames(kBehindSeconds), head);
    return order;
}

void MusicStream::Make(Note& note, const std::stop_token& stop) {
    {
        std::shared_lock lock(notesLock_);
        if (note.made) return;
    }
    // Rendered without the lock, so Read can go on mixing other notes meanwhile.
    std::vector<float> mono = SoundSynth::Render(note.tuned, stop);
    if (stop.stop_requested()) return; // the stream is going: the note is not needed
    // Samples and flag change under one lock, so a reader that sees made finds the samples in
    // place.
    std::unique_lock lock(notesLock_);
    note.mono = std::move(mono);
    note.made = true;
}

void MusicStream::LetGo(const std::vector<bool>& keep) {
    std::vector<std::vector<float>> freed;
    {
        std::unique_lock lock(notesLock_);
        for (size_t i = 0; i < notes_.size(); ++i)
            if (!keep[i] && notes_[i]->made) {
                notes_[i]->made = false;
                freed.push_back(std::move(notes_[i]->mono));
                notes_[i]->mono = {};
            }
    }
    // The memory goes back outside the lock, so readers do not wait for it.
}

// Keeps the notes around the place read made, nearest first, and lets go of the rest; starts
// again whenever the place read moves away from where it was.
void MusicStream::Work(std::stop_token stop) {
    // No note is made before this returns; until then a Read that meets one gives false.
    SynthesisGate::Pass(stop);
    std::vector<bool> keep;
    while (!stop.stop_requested()) {
        const int64_t head = head_.load(std::memory_order_relaxed);
        // Any step back counts, such as the jump to the loop start. A step forward counts only
        // from half the span ahead, so the list need not start again at every block.
        auto moved = [&] {
            int64_t now = head_.load(std::memory_order_relaxed);
            return now < head || now >= head + Frames(kAheadSeconds) / 2;
        };
        std::vector<size_t> order = NotesAround(head, keep);
        LetGo(keep);
        for (size_t note : order) {
            if (stop.stop_requested() || moved()) break;
            Make(*notes_[note], stop);
        }
        if (moved()) continue;
        std::unique_lock lock(wakeLock_);
        // Ends on a stop, a move or the time limit; the limit also picks up the small steps
        // forward that moved ignores.
        wake_.wait_for(lock, stop, kIdleCheck, moved);
    }
}

} // namespace qv
