#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

// Sound in memory: interleaved PCM frames at a sample rate. Samples are kept as floats in
// [-1, 1]; 16-bit input is converted once. A clip may mark a loop region: a looping source
// plays from the start to loopEnd, then repeats loopStart..loopEnd (an intro and a body).
class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    AudioClip(std::string name, std::span<const int16_t> samples, int channels, int sampleRate);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    int64_t frameCount() const { return frameCount_; }
    double length() const { return static_cast<double>(frameCount_) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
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
    int channels_;
    int sampleRate_;
    int64_t frameCount_;
    int64_t loopStart_ = 0;
    int64_t loopEnd_;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

} // namespace qv
