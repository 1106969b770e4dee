/*
 * Runs a list of render jobs on one worker thread and publishes each result through an atomic
 * flag. The list has no lock: Add fills it before Start, and from then on it is only read. A clip
 * may be asked for at any time, but its samples are touched only once done() is true.
 */
#include "engine/audio/ClipRenderQueue.h"

#include <algorithm>

#include "engine/audio/SynthesisGate.h"

namespace qv {

bool ClipRenderQueue::Job::Read(int64_t first, int frames, float* out) const {
    if (!done()) {
        Want();
        return false;
    }
    const std::vector<float>& samples = clip_->samples();
    auto channels = static_cast<int64_t>(clip_->channels());
    auto begin = static_cast<size_t>(first * channels);
    // Cuts the range at the clip's end. In a stereo clip of 240 samples, frames 100 to 149 cover
    // samples 200 to 299, so 40 are copied and the rest of out is left as it was.
    auto end = std::min(samples.size(), static_cast<size_t>((first + frames) * channels));
    if (begin >= end) return true;
    std::copy(samples.begin() + static_cast<std::ptrdiff_t>(begin), samples.begin() + static_cast<std::ptrdiff_t>(end),
              out);
    return true;
}

void ClipRenderQueue::Job::Make() {
    // clip_ is written before the release store, so a thread that sees done() true through its
    // acquire load also sees the clip. Clearing render_ frees what the renderer captured.
    clip_ = render_();
    render_ = nullptr;
    done_.store(true, std::memory_order_release);
}

ClipRenderQueue::~ClipRenderQueue() {
    worker_.request_stop();
    if (worker_.joinable()) worker_.join();
}

std::shared_ptr<ClipRenderQueue::Job> ClipRenderQueue::Add(Renderer render, int64_t frameCount) {
    auto job = std::make_shared<Job>(std::move(render), frameCount);
    jobs_.push_back(job);
    return job;
}

void ClipRenderQueue::Start() {
    if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { Work(stop); });
}

ClipPtr ClipRenderQueue::StandIn(const std::string& name, const std::shared_ptr<const Job>& job, int channels,
                                 int sampleRate) {
    return std::make_shared<AudioClip>(name, job, job->frameCount(), channels, sampleRate);
}

void ClipRenderQueue::Work(std::stop_token stop) {
    SynthesisGate::Pass(stop);
    size_t next = 0;
    while (!stop.stop_requested()) {
        while (next < jobs_.size() && jobs_[next]->done()) ++next;
        if (next == jobs_.size()) return;
        // With A, B and C queued and only C wanted, C is made first, then A and B, and next later
        // steps over C. Among several wanted jobs the one added first wins.
        auto wanted = std::find_if(jobs_.begin() + static_cast<std::ptrdiff_t>(next), jobs_.end(),
                                   [](const auto& job) { return job->wanted() && !job->done(); });
        (wanted != jobs_.end() ? **wanted : *jobs_[next]).Make();
    }
}

} // namespace qv
