#pragma once

#include "engine/audio/AudioBackend.h"

namespace qv {

// No device: play positions advance with game time, so a source plays exactly as long as it
// would be heard, loops keep going and delayed plays start on time.
class SilentAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;

    const char* name() const override { return "silent"; }
    int sampleRate() const override { return kSampleRate; }
    void Start(Mixer& mixer) override { mixer_ = &mixer; }
    void Close() override { mixer_ = nullptr; }
    void Advance(double seconds) override;
    bool followsGameTime() const override { return true; }

private:
    Mixer* mixer_ = nullptr;
    double pendingFrames_ = 0;
};

} // namespace qv
