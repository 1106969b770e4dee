#include "engine/audio/AudioSystem.h"

#include <limits>
#include <string>

#include "engine/audio/SdlAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
std::unique_ptr<AudioBackend> ChooseBackend(AudioOutput output) {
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

AudioSystem::~AudioSystem() { backend_->Close(); }

void AudioSystem::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase == FramePhase::Input) backend_->Advance(time.deltaTime);
}

double AudioSystem::NextWakeTime(const TimeState& time) const {
    if (!backend_->followsGameTime()) return std::numeric_limits<double>::infinity();
    return time.time + mixer_->SecondsToNextEvent();
}

} // namespace qv
