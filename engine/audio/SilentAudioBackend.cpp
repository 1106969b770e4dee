#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace qv {

namespace {
// Game time arrives as float frame lengths; a whole frame count should not lose a sample to
// rounding.
constexpr double kFrameTolerance = 1e-3;
constexpr int kChunkFrames = 4096;
} // namespace

void SilentAudioBackend::Advance(double seconds) {
    if (!mixer_ || seconds <= 0) return;
    pendingFrames_ += seconds * kSampleRate;
    auto frames = static_cast<int64_t>(std::floor(pendingFrames_ + kFrameTolerance));
    pendingFrames_ = std::max(0.0, pendingFrames_ - static_cast<double>(frames));
    while (frames > 0) {
        int chunk = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
        mixer_->Mix(nullptr, chunk);
        frames -= chunk;
    }
}

} // namespace qv
