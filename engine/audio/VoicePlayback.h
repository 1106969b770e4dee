#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qv {

// How a playback sounds right now; the game may change any of it while it plays.
struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
};

// One clip being played into a stereo mix: its position, the frames still to wait before it
// starts, and a gain that glides towards its target so that starts, stops, mutes and volume
// changes never jump (a jump in the waveform is heard as a click). A streamed clip is read a
// block at a time; while the block it has come to is not ready the playback holds its place,
// silent, and goes on once it is (a track starts when its first notes are made).
class VoicePlayback {
public:
    static constexpr int kStreamBlockFrames = 4096;

    VoicePlayback() = default;
    VoicePlayback(ClipPtr clip, double startFrame, int64_t delayFrames);

    // Adds `frames` stereo frames into `out`, or only advances when `out` is null.
    // `gainStep` is the largest gain change per output frame.
    void Render(float* out, int frames, int outputRate, const VoiceSettings& settings,
                float targetGain, float gainStep);
    // A playback that is fading to silence ends once silent.
    void FadeOut() { fadingOut_ = true; }

    bool finished() const { return finished_; }
    bool waiting() const { return delayFrames_ > 0; }
    const ClipPtr& clip() const { return clip_; }
    double position() const { return position_; }
    int64_t delayFrames() const { return delayFrames_; }
    // Output frames until the clip's end at this pitch (ignores looping).
    double FramesToEnd(int outputRate, float pitch) const;

private:
    // A block of a streamed clip as read from its stream.
    struct StreamBlock {
        int64_t start = -1;
        std::vector<float> samples;
    };

    double Increment(int outputRate, float pitch) const;
    // Whether the frames ReadFrame needs now can be read (always, for a clip in memory).
    bool CanRead(bool loop);
    void ReadFrame(bool loop, float& left, float& right) const;
    int64_t NextFrame(int64_t frame, bool loop) const;
    bool FetchBlock(int64_t frame);
    float SampleAt(int64_t frame, int channel) const;

    ClipPtr clip_;
    double position_ = 0;
    int64_t delayFrames_ = 0;
    float gain_ = 0;
    bool fadingOut_ = false;
    bool finished_ = true;
    // The two blocks last read: enough for a frame and its neighbour across a block edge or
    // the loop's seam.
    StreamBlock blocks_[2];
    int newestBlock_ = 0;
};

} // namespace qv
