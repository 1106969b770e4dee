/*
 * Mixes one clip into an interleaved stereo buffer by stepping a fractional read position and
 * interpolating linearly between neighbouring frames. Render uses up the start delay first, then
 * for each output frame checks that the clip can be read, moves the gain, mixes and advances. For
 * a streamed clip CanRead has to succeed before ReadFrame, because it fills the two-slot block
 * cache that SampleAt reads without checking. Once finished_ is set, Render does nothing more.
 */
#include "engine/audio/VoicePlayback.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {
constexpr float kMinimumPitch = 0.01f;
} // namespace

VoicePlayback::VoicePlayback(ClipPtr clip, double startFrame, int64_t delayFrames)
    : clip_(std::move(clip)), position_(startFrame), delayFrames_(std::max<int64_t>(0, delayFrames)),
      finished_(clip_ == nullptr || clip_->frameCount() == 0) {}

// Clip frames per output frame: a 22050 Hz clip at pitch 2 in a 44100 Hz mix gives 1. The floor on
// pitch keeps a zero or negative pitch from stalling or reversing playback.
double VoicePlayback::Increment(int outputRate, float pitch) const {
    return std::max(pitch, kMinimumPitch) * clip_->sampleRate() / outputRate;
}

double VoicePlayback::FramesToEnd(int outputRate, float pitch) const {
    if (finished_) return 0;
    double remaining = std::max(0.0, static_cast<double>(clip_->frameCount()) - position_);
    return static_cast<double>(delayFrames_) + remaining / Increment(outputRate, pitch);
}

// With loop points 100 and 200, frame 199 is followed by 100. Without looping the clip's last
// frame is its own neighbour, so interpolation does not reach past the end.
int64_t VoicePlayback::NextFrame(int64_t frame, bool loop) const {
    int64_t next = frame + 1;
    if (loop && next >= clip_->loopEnd()) return clip_->loopStart();
    return std::min(next, clip_->frameCount() - 1);
}

bool VoicePlayback::FetchBlock(int64_t frame) {
    int64_t start = frame - frame % kStreamBlockFrames;
    for (int slot : {0, 1})
        if (blocks_[slot].start == start) {
            newestBlock_ = slot;
            return true;
        }
    // Replacing the slot not used last keeps the block just found or read, so the second fetch in
    // CanRead cannot push out the first.
    int slot = 1 - newestBlock_;
    StreamBlock& block = blocks_[slot];
    auto frames = static_cast<int>(std::min<int64_t>(kStreamBlockFrames, clip_->frameCount() - start));
    block.samples.resize(static_cast<size_t>(frames * clip_->channels()));
    if (!clip_->stream()->Read(start, frames, block.samples.data())) {
        // The slot's old samples are no longer whole, so it is marked empty and cannot match a
        // later lookup.
        block.start = -1;
        return false;
    }
    block.start = start;
    newestBlock_ = slot;
    return true;
}

bool VoicePlayback::CanRead(bool loop) {
    if (!clip_->stream()) return true;
    auto first = static_cast<int64_t>(position_);
    return FetchBlock(first) && FetchBlock(NextFrame(first, loop));
}

float VoicePlayback::SampleAt(int64_t frame, int channel) const {
    if (!clip_->stream()) return clip_->Sample(frame, channel);
    const StreamBlock& block = blocks_[blocks_[0].start >= 0 && frame >= blocks_[0].start &&
                                               frame < blocks_[0].start + kStreamBlockFrames
                                           ? 0
                                           : 1];
    return block.samples[static_cast<size_t>((frame - block.start) * clip_->channels() + channel)];
}

void VoicePlayback::ReadFrame(bool loop, float& left, float& right) const {
    int64_t first = static_cast<int64_t>(position_);
    int64_t second = NextFrame(first, loop);
    float blend = static_cast<float>(position_ - static_cast<double>(first));
    int rightChannel = clip_->channels() > 1 ? 1 : 0;
    auto mix = [&](int channel) {
        float a = SampleAt(first, channel);
        return a + (SampleAt(second, channel) - a) * blend;
    };
    left = mix(0);
    right = mix(rightChannel);
}

void VoicePlayback::Render(float* out, int frames, int outputRate, const VoiceSettings& settings,
                           float targetGain, float gainStep) {
    if (finished_) return;
    if (fadingOut_) targetGain = 0;
    double increment = Increment(outputRate, settings.pitch);
    // Output frames a full gain takes to reach zero. With a gainStep of 0.01, the last 100 frames
    // of a clip that is not looping are scaled down linearly.
    double endRampFrames = 1.0 / gainStep;
    int64_t clipEnd = clip_->frameCount();
    bool loops = settings.loop && !fadingOut_;
    int frame = 0;
    if (delayFrames_ > 0) {
        int waited = static_cast<int>(std::min<int64_t>(delayFrames_, frames));
        delayFrames_ -= waited;
        frame = waited;
    }
    for (; frame < frames; ++frame) {
        if (!loops && position_ >= static_cast<double>(clipEnd)) {
            finished_ = true;
            return;
        }
        // A streamed block not made yet: hold the place, silent, until it is.
        // A fading tail with nothing to read is done.
        if (out && !CanRead(loops)) {
            if (fadingOut_) finished_ = true;
            return;
        }
        gain_ += std::clamp(targetGain - gain_, -gainStep, gainStep);
        if (fadingOut_ && gain_ <= 0) {
            finished_ = true;
            return;
        }
        // With no buffer nothing is read, but gain and position still move on as if the voice were
        // heard.
        if (out) {
            float left = 0, right = 0;
            ReadFrame(loops, left, right);
            float gain = gain_;
            if (!loops) {
                double framesLeft = (static_cast<double>(clipEnd) - position_) / increment;
                gain *= static_cast<float>(std::min(1.0, framesLeft / endRampFrames));
            }
            out[2 * frame] += left * gain;
            out[2 * frame + 1] += right * gain;
        }
        position_ += increment;
        // Subtracting the loop length keeps the fraction of a frame, and repeating it covers an
        // increment longer than the loop.
        while (loops && position_ >= static_cast<double>(clip_->loopEnd()))
            position_ -= static_cast<double>(clip_->loopEnd() - clip_->loopStart());
    }
}

} // namespace qv
