#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace qv {

// The sound card through SDL: float stereo at 44.1 kHz, which SDL converts to the device's rate
// where that differs (so the rate is known before the device opens); the mixer runs in SDL's
// audio callback.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    // The opened device, or null with `error` saying why.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl"; }
    int sampleRate() const override { return kSampleRate; }
    void Start(Mixer& mixer) override;
    void Close() override;
    void CloseAtExit() override;
    void Advance(double) override {}
    // Whether a device was left open for the process's end (CloseAtExit): shutting SDL down
    // would then close it, and wait for its thread.
    static bool DeviceLeftForExit() { return deviceLeftForExit_; }
    bool followsGameTime() const override { return false; }

private:
    explicit SdlAudioBackend(SDL_AudioDeviceID device);
    static void Callback(void* userdata, Uint8* stream, int length);

    SDL_AudioDeviceID device_;
    Mixer* mixer_ = nullptr;
    bool leftToExit_ = false;
    static inline bool deviceLeftForExit_ = false;
};

} // namespace qv
