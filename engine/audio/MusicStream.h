#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <shared_mutex>
#include <cstdint>
#include <map>
#include <memory>
#include <stop_token>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/SoundRecipe.h"

namespace qv {

// A music track made while it plays: the same frames MusicRenderer::RenderClip gives, read a
// block at a time, so that nothing waits for a whole track to be synthesised and no whole track
// is held. A worker thread of the stream's own keeps the distinct notes (instrument, pitch,
// length) that sound a few seconds either side of where the track is read synthesised, each
// once, and lets go of the others; round the loop they are made again (a track's notes take a
// fraction of a second to make, against a minute of playing). A block whose notes are not made
// yet reads as not ready, and the worker makes those notes next. The worker begins once the
// SynthesisGate is open.
class MusicStream : public ClipStream {
public:
    // How far ahead of and behind the place read the worker keeps notes made.
    static constexpr double kAheadSeconds = 1;
    static constexpr double kBehindSeconds = 0.1;

    explicit MusicStream(const MusicTrack& track);
    ~MusicStream() override;
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    int64_t frameCount() const { return frameCount_; }
    bool Read(int64_t first, int frames, float* out) const override;
    // Samples of the notes held made right now (a measure of the stream's memory).
    size_t heldSamples() const;

private:
    struct Note {
        SoundRecipe tuned;
        // Both guarded by notesLock_: set by the worker, read by readers.
        std::vector<float> mono;
        bool made = false;
    };
    // One note of the song where it sounds, in the order a whole render adds them (which
    // keeps every sample's sum, and so every frame, the same as the whole render's).
    struct Placed {
        size_t note;
        int64_t start;
        int64_t frames;
        float left, right;
    };

    void Lay(const MusicTrack& track, size_t firstEntry, size_t beforeFrame, size_t shift);
    void Overlapping(int64_t first, int64_t end, std::vector<size_t>& found) const;
    std::vector<size_t> NotesAround(int64_t head, std::vector<bool>& keep) const;
    void Make(Note& note, const std::stop_token& stop);
    void LetGo(const std::vector<bool>& keep);
    void Work(std::stop_token stop);

    int64_t frameCount_ = 0;
    int64_t loopStart_ = 0, loopEnd_ = 0; // the loop region, or an empty one for a song that ends
    std::vector<std::unique_ptr<Note>> notes_;
    std::map<std::tuple<size_t, int, int>, size_t> noteIndex_; // (instrument, pitch, steps) to note
    std::vector<Placed> placed_;
    std::vector<size_t> byStart_; // indices into placed_, by start frame
    int64_t longest_ = 0;         // frames of the longest note
    // Readers hold it shared while they mix made notes; the worker holds it alone to let go of one.
    mutable std::shared_mutex notesLock_;
    mutable std::atomic<int64_t> head_{0}; // the frame last read
    mutable std::mutex wakeLock_;
    mutable std::condition_variable_any wake_; // a read missed, or moved on
    std::jthread worker_;                      // last: starts once everything above is laid out
};

} // namespace qv
