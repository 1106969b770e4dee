/*
 * Builds clips from floats, 16-bit samples or a stream, and keeps the frame count and loop region
 * consistent with them.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace qv {

namespace {
// Keeps a channel count or rate of 0 from becoming a divisor in the frame count or length().
int AtLeastOne(int value) { return value < 1 ? 1 : value; }
} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(AtLeastOne(channels)),
      sampleRate_(AtLeastOne(sampleRate)),
      frameCount_(static_cast<int64_t>(samples_.size()) / channels_), loopEnd_(frameCount_) {
    // Drops a trailing partial frame: 7 samples in 2 channels make 3 frames, so 6 samples stay.
    samples_.resize(static_cast<size_t>(frameCount_ * channels_));
}

AudioClip::AudioClip(std::string name, std::span<const int16_t> samples, int channels,
                     int sampleRate)
    : AudioClip(std::move(name), [&] {
          std::vector<float> converted(samples.size());
          std::transform(samples.begin(), samples.end(), converted.begin(),
                         [](int16_t s) { return static_cast<float>(s) / 32768.0f; });
          return converted;
      }(), channels, sampleRate) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<const ClipStream> stream, int64_t frameCount,
                     int channels, int sampleRate)
    : name_(std::move(name)), stream_(std::move(stream)), channels_(AtLeastOne(channels)),
      sampleRate_(AtLeastOne(sampleRate)), frameCount_(stream_ ? std::max<int64_t>(0, frameCount) : 0),
      loopEnd_(frameCount_) {}

void AudioClip::SetLoopRegion(int64_t start, int64_t end) {
    start = std::clamp<int64_t>(start, 0, frameCount_);
    end = std::clamp<int64_t>(end, 0, frameCount_);
    // In a clip of 1000 frames, 200 to 5000 becomes 200 to 1000, while 1200 to 1500 clamps to 1000
    // on both sides and so selects the whole clip.
    if (end <= start) {
        start = 0;
        end = frameCount_;
    }
    loopStart_ = start;
    loopEnd_ = end;
}

} // namespace qv
