#include "engine/audio/SdlAudioBackend.h"

#include "engine/audio/Mixer.h"

namespace qv {

namespace {
constexpr Uint16 kBufferFrames = 1024;
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBufferFrames;
    wanted.callback = &SdlAudioBackend::Callback;
    // The callback's userdata is set before the device is unpaused, in Start.
    auto backend = std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(0));
    wanted.userdata = backend.get();
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device == 0) {
        error = SDL_GetError();
        return nullptr; // the backend's destructor quits the subsystem again
    }
    backend->device_ = device;
    return backend;
}

SdlAudioBackend::SdlAudioBackend(SDL_AudioDeviceID device) : device_(device) {}

SdlAudioBackend::~SdlAudioBackend() {
    Close();
    if (!leftToExit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Start(Mixer& mixer) {
    SDL_LockAudioDevice(device_);
    mixer_ = &mixer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioBackend::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_); // waits for a running callback to return
    device_ = 0;
    mixer_ = nullptr;
}

// Closing a device waits for SDL's audio thread to finish its current buffer (tens of
// milliseconds); at exit the process ending stops the thread anyway. The callback is cut off
// from the mixer first, so nothing plays from objects being destroyed.
void SdlAudioBackend::CloseAtExit() {
    if (device_ == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_ = nullptr;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 1);
    device_ = 0;
    leftToExit_ = true;
    deviceLeftForExit_ = true;
}

void SdlAudioBackend::Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(userdata);
    auto* out = reinterpret_cast<float*>(stream);
    int frames = length / static_cast<int>(2 * sizeof(float));
    if (!self->mixer_) {
        SDL_memset(stream, 0, static_cast<size_t>(length));
        return;
    }
    self->mixer_->Mix(out, frames);
}

} // namespace qv
