#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

// Makes clips on a worker thread of its own, in the order they were added, so that no caller
// waits for a synthesis: a clip asked for before it is made moves to the front of the queue.
// A clip not made yet is played through its stand-in, a stream of the same length that reads
// as not ready until the clip is made; the mixer holds a playback of it silent at its start
// and plays it whole from there.
class ClipRenderQueue {
public:
    using Renderer = std::function<ClipPtr()>;

    // One clip of the queue; as a ClipStream it reads the made clip's frames.
    class Job : public ClipStream {
    public:
        Job(Renderer render, int64_t frameCount) : render_(std::move(render)), frameCount_(frameCount) {}
        bool done() const { return done_.load(std::memory_order_acquire); }
        // The made clip once done(); none before.
        ClipPtr clip() const { return done() ? clip_ : nullptr; }
        // Moves the job to the front of what is left to make.
        void Want() const { wanted_.store(true, std::memory_order_relaxed); }
        bool wanted() const { return wanted_.load(std::memory_order_relaxed); }
        int64_t frameCount() const { return frameCount_; }
        // Not ready (and wanted) until made; then the frames of the made clip.
        bool Read(int64_t first, int frames, float* out) const override;

    private:
        friend class ClipRenderQueue;
        void Make();

        Renderer render_;
        int64_t frameCount_;
        ClipPtr clip_; // written once by the worker before done_ is set
        std::atomic<bool> done_{false};
        mutable std::atomic<bool> wanted_{false};
    };

    ClipRenderQueue() = default;
    // Stops after the clip being made: what is left is never made.
    ~ClipRenderQueue();
    ClipRenderQueue(const ClipRenderQueue&) = delete;
    ClipRenderQueue& operator=(const ClipRenderQueue&) = delete;

    // A clip of `frameCount` frames that `render` makes; only before Start.
    std::shared_ptr<Job> Add(Renderer render, int64_t frameCount);
    // Starts the worker; it ends once every clip is made.
    void Start();

    // A streamed clip of the job's length that reads the job, for a source to play until the
    // job is done.
    static ClipPtr StandIn(const std::string& name, const std::shared_ptr<const Job>& job, int channels,
                           int sampleRate);

private:
    void Work(std::stop_token stop);

    std::vector<std::shared_ptr<Job>> jobs_;
    std::jthread worker_;
};

} // namespace qv
