/*
 * Joins a mixer, the backend it plays through and the clip library. The backend is chosen first
 * because the mixer is built with its sample rate; then Start hands it the mixer, and the library
 * learns whether music may be plain silence. The Input phase of each frame passes the elapsed time
 * to the backend.
 */
#include "engine/audio/AudioSystem.h"

#include <limits>
#include <string>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
// The sound device before it is opened: nothing is mixed, so what plays meanwhile waits for it;
// positions do not follow game time, as on the device it stands for.
class UnopenedDeviceBackend : public AudioBackend {
public:
    const char* name() const override { return "unopened"; }
    // The mixer is built with this rate and kept when OpenDevice swaps the backend, so it has to
    // match the device's.
    int sampleRate() const override { return SdlAudioBackend::kSampleRate; }
    void Start(Mixer&) override {}
    void Close() override {}
    void Advance(double) override {}
    bool followsGameTime() const override { return false; }
};

std::unique_ptr<AudioBackend> ChooseBackend(AudioOutput output) {
    if (output == AudioOutput::DeviceLater) return std::make_unique<UnopenedDeviceBackend>();
    if (output == AudioOutput::Device) {
        std::string error;
        if (auto device = SdlAudioBackend::Open(error)) return device;
        Log::Info("audio: no sound device (" + error + "), playing silently");
    }
    return std::make_unique<SilentAudioBackend>();
}
} // namespace

AudioSystem::AudioSystem(AudioOutput output)
    : backend_(ChooseBackend(output)), mixer_(std::make_unique<Mixer>(backend_->sampleRate())) {
    backend_->Start(*mixer_);
    clips_.SetMusicSilent(backend_->followsGameTime());
}

// The backend is closed before mixer_ goes, which as the later member is destroyed first.
AudioSystem::~AudioSystem() { backend_->Close(); }

void AudioSystem::OpenDevice() {
    // Only the placeholder is replaced, so a second call, or one with another AudioOutput, does
    // nothing.
    if (!dynamic_cast<UnopenedDeviceBackend*>(backend_.get())) return;
    backend_ = ChooseBackend(AudioOutput::Device);
    backend_->Start(*mixer_);
    clips_.SetMusicSilent(backend_->followsGameTime());
}

void AudioSystem::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase == FramePhase::Input) backend_->Advance(time.deltaTime);
}

double AudioSystem::NextWakeTime(const TimeState& time) const {
    // Playback that does not follow game time needs no frame to be woken for it. Otherwise, at
    // time 10 with an event 0.5 s away, the answer is 10.5.
    if (!backend_->followsGameTime()) return std::numeric_limits<double>::infinity();
    return time.time + mixer_->SecondsToNextEvent();
}

} // namespace qv
