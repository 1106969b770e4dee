#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Frames of a clip made as they are played instead of held whole (a long music track).
class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Writes frames [first, first + frames) of the clip, interleaved, into `out`; false, with
    // nothing written, while they are not ready yet. Safe to call from any thread.
    virtual bool Read(int64_t first, int frames, float* out) const = 0;
};

// Sound in memory: interleaved PCM frames at a sample rate. Samples are kept as floats in
// [-1, 1]; 16-bit input is converted once. A clip may mark a loop region: a looping source
// plays from the start to loopEnd, then repeats loopStart..loopEnd (an intro and a body).
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::span<const int16_t> samples, int channels, int sampleRate);
    // A streamed clip of `frameCount` frames: its samples are read through `stream`.
    AudioClip(std::string name, std::shared_ptr<const ClipStream> stream, int64_t frameCount, int channels,
              int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frameCount() const { return frameCount_; }
    double length() const { return static_cast<double>(frameCount_) / sampleRate_; }
    // The samples of a clip held in memory; empty for a streamed clip.
    const std::vector<float>& samples() const { return samples_; }
    const ClipStream* stream() const { return stream_.get(); }
    // One sample of a clip held in memory (a streamed clip is read through its stream).
    float Sample(int64_t frame, int channel) const {
        return samples_[static_cast<size_t>(frame * channels_ + channel)];
    }

    int64_t loopStart() const { return loopStart_; }
    int64_t loopEnd() const { return loopEnd_; }
    // Clamped into the clip; an empty region means the whole clip.
    void SetLoopRegion(int64_t start, int64_t end);

private:
    std::string name_;
    std::vector<float> samples_;
    std::shared_ptr<const ClipStream> stream_;
    int channels_;
    int sampleRate_;
    int64_t frameCount_;
    int64_t loopStart_ = 0;
    int64_t loopEnd_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace qv
