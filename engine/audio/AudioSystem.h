#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace qv {

enum class AudioOutput {
    Device,      // try the sound device; play silently when none opens
    DeviceLater, // the same, once OpenDevice() is called; until then nothing is mixed
    Silent,      // tools and tests: never touch a device
};

// The engine's audio service: the mixer, the backend it plays through, the master volume and
// the library of named clips. Reach it with Engine::Current().System<AudioSystem>(); create it
// first with AudioOutput::Silent where no device should open.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(AudioOutput output = AudioOutput::Device);
    ~AudioSystem() override;

    Mixer& mixer() { return *mixer_; }
    ClipLibrary& clips() { return clips_; }
    const char* backendName() const { return backend_->name(); }
    bool isSilent() const { return backend_->followsGameTime(); }

    void SetMasterVolume(float volume) { mixer_->SetMasterVolume(volume); }
    float masterVolume() const { return mixer_->masterVolume(); }

    // With AudioOutput::DeviceLater: tries the sound device now (playing silently when none
    // opens). What was asked to play before starts on it. A start calls it once its first frame
    // is on screen, which then waits for no device.
    void OpenDevice();

    // For a program about to end: the device is left for the process's end to close, without
    // the wait for it to stop; the mixer is silent from here on.
    void CloseAtExit() { backend_->CloseAtExit(); }

    void OnFrame(FramePhase phase, const TimeState& time) override;
    double NextWakeTime(const TimeState& time) const override;

private:
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<Mixer> mixer_;
    ClipLibrary clips_;
};

} // namespace qv
