#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoicePlayback.h"

namespace qv {

using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

struct VoiceStatus {
    VoiceState state = VoiceState::Stopped;
    double time = 0;      // seconds into the clip
    bool waiting = false; // played with a delay that has not run out yet
};

// Our one mixer. Voices are the game's handles (an AudioSource owns one); a voice plays one
// clip at a time. Every change that would jump the waveform (stop, pause, restart, seek)
// hands the old playback to a fading tail instead of cutting it.
// Thread safe: the game thread calls the setters while the audio callback calls Mix.
class Mixer {
public:
    static constexpr double kRampSeconds = 0.005;

    explicit Mixer(int sampleRate = 44100);

    int sampleRate() const { return sampleRate_; }
    void SetMasterVolume(float volume);
    float masterVolume() const;

    VoiceId CreateVoice();
    void ReleaseVoice(VoiceId id);
    void SetClip(VoiceId id, ClipPtr clip);
    void SetSettings(VoiceId id, const VoiceSettings& settings);
    void Play(VoiceId id, double delaySeconds = 0);
    void PlayOneShot(VoiceId owner, ClipPtr clip, float volumeScale);
    void Stop(VoiceId id);
    void Pause(VoiceId id);
    void UnPause(VoiceId id);
    void Seek(VoiceId id, double seconds);
    VoiceStatus Status(VoiceId id) const;

    // Writes `frames` stereo frames (interleaved) of the mix, or only advances every playback
    // when `out` is null (the silent backend).
    void Mix(float* out, int frames);
    // Output seconds until some voice starts or ends by itself; infinity when none will.
    double SecondsToNextEvent() const;
    // Playbacks still sounding, fading tails and one-shots included.
    int soundingCount() const;

private:
    struct Voice {
        bool inUse = false;
        ClipPtr clip;
        VoiceSettings settings;
        VoiceState state = VoiceState::Stopped;
        VoicePlayback playback;
        double pausedAt = 0; // the clip frame to start from while stopped
    };
    struct Detached {
        VoicePlayback playback;
        VoiceSettings settings;
        VoiceId owner;
        float volumeScale;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void Detach(Voice& voice);
    void StartPlayback(Voice& voice, double startFrame, int64_t delayFrames);
    void SettleFinished(Voice& voice);
    float TargetGain(const VoiceSettings& settings) const;
    float GainStep() const;

    mutable std::mutex mutex_;
    int sampleRate_;
    float masterVolume_ = 1;
    std::vector<Voice> voices_;
    std::vector<Detached> detached_;
};

} // namespace qv
