#pragma once

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace qv {

class AudioSystem;

// Plays one clip on its object: volume (0 to 1), pitch (a speed factor: 2 plays an octave up
// and in half the time), mute, loop and a play position. Play restarts from the start when
// already playing; PlayDelayed starts after a number of seconds (the source counts as playing
// while it waits). Setting a clip stops the source, and so does disabling it. With
// playOnAwake the source plays its clip each time it becomes active.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    // The clip; a clip named lazily is rendered here, the first time it is asked for.
    const ClipPtr& clip() const;
    void SetClip(ClipPtr clip);
    // A clip of the audio system's library by name; false (and a warning) when unknown.
    bool SetClip(const std::string& name);
    // A clip of the library by name, rendered only when the source first needs it (to play,
    // seek, or when its clip is asked for): a source that never plays costs nothing.
    void SetClipLazily(std::string name);

    float volume() const { return settings_.volume; }
    void SetVolume(float volume);
    float pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool mute() const { return settings_.mute; }
    void SetMute(bool mute);
    bool loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    // Seconds into the clip.
    double time() const;
    void SetTime(double seconds);

    void Play();
    void PlayDelayed(double seconds);
    // Plays `clip` over whatever this source plays, at volume × volumeScale; it follows the
    // source's pitch and mute and stops with it.
    void PlayOneShot(ClipPtr clip, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    bool playOnAwake = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceId Voice() const;
    void PushSettings();
    void Release();

    void ResolvePendingClip() const;

    mutable ClipPtr clip_;
    mutable std::string pendingClip_;
    VoiceSettings settings_;
    mutable AudioSystem* system_ = nullptr;
    mutable VoiceId voice_ = 0;
};

} // namespace qv
