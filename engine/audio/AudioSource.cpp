/*
 * Turns a component's playback calls into calls on its voice in the mixer. Voice() creates that
 * voice on first need and records the AudioSystem with it, so system_ is set whenever voice_ is
 * not 0. Settings and clip are also kept here: they are handed over when the voice is created, and
 * later changes are pushed at once. A clip may be just a pending name until something needs it,
 * which is why const getters change mutable fields.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace qv {

namespace {
constexpr float kMinimumPitch = 0.01f;
constexpr float kMaximumPitch = 16.0f;
} // namespace

AudioSource::~AudioSource() { Release(); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip()) Play();
}

void AudioSource::OnDisable() {
    if (voice_ != 0) Stop();
}

void AudioSource::OnDestroy() { Release(); }

void AudioSource::Release() {
    if (voice_ == 0) return;
    // The engine tears down its systems after its objects; a source that outlives its engine
    // has nothing left to release.
    Engine* engine = Engine::TryCurrent();
    // system_ is followed only when the current engine still has that very system; otherwise the
    // pointer may dangle and the voice is simply forgotten.
    if (engine && engine->FindSystem<AudioSystem>() == system_) system_->mixer().ReleaseVoice(voice_);
    voice_ = 0;
    system_ = nullptr;
}

const ClipPtr& AudioSource::clip() const {
    ResolvePendingClip();
    return clip_;
}

void AudioSource::ResolvePendingClip() const {
    if (pendingClip_.empty()) return;
    // The name is taken out before the lookup, so it is tried once: an unknown clip leaves clip_
    // null and is not looked up again.
    std::string name = std::move(pendingClip_);
    pendingClip_.clear();
    clip_ = Engine::Current().System<AudioSystem>().clips().Get(name);
    if (voice_ != 0) system_->mixer().SetClip(voice_, clip_);
}

VoiceId AudioSource::Voice() const {
    ResolvePendingClip();
    if (voice_ == 0) {
        system_ = &Engine::Current().System<AudioSystem>();
        voice_ = system_->mixer().CreateVoice();
        system_->mixer().SetSettings(voice_, settings_);
        system_->mixer().SetClip(voice_, clip_);
    }
    return voice_;
}

// A source that has never played holds no voice; it hands its settings over when it gets one.
void AudioSource::PushSettings() {
    if (voice_ != 0) system_->mixer().SetSettings(voice_, settings_);
}

void AudioSource::SetClip(ClipPtr clip) {
    // A clip set directly drops a pending name, which would otherwise replace it at the next use.
    pendingClip_.clear();
    clip_ = std::move(clip);
    if (voice_ != 0) system_->mixer().SetClip(voice_, clip_);
}

void AudioSource::SetClipLazily(std::string name) {
    // SetClip empties pendingClip_, so the new name has to be stored after it. The null clip also
    // stops a voice still playing the old one.
    SetClip(ClipPtr());
    pendingClip_ = std::move(name);
}

bool AudioSource::SetClip(const std::string& name) {
    ClipPtr found = Engine::Current().System<AudioSystem>().clips().Get(name);
    if (!found) return false;
    SetClip(std::move(found));
    return true;
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    // A pitch of 0 or -1 becomes 0.01 and 20 becomes 16, so the speed factor stays positive.
    settings_.pitch = std::clamp(pitch, kMinimumPitch, kMaximumPitch);
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    PushSettings();
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    PushSettings();
}

double AudioSource::time() const {
    // Asking for the time should not create a voice, so a source without one answers 0.
    if (voice_ == 0) return 0;
    VoiceId id = Voice();
    return system_->mixer().Status(id).time;
}

void AudioSource::SetTime(double seconds) {
    VoiceId id = Voice();
    system_->mixer().Seek(id, seconds);
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(double seconds) {
    VoiceId id = Voice();
    system_->mixer().Play(id, seconds);
}

void AudioSource::PlayOneShot(ClipPtr clip, float volumeScale) {
    VoiceId id = Voice();
    system_->mixer().PlayOneShot(id, std::move(clip), volumeScale);
}

void AudioSource::Stop() {
    VoiceId id = Voice();
    system_->mixer().Stop(id);
}

void AudioSource::Pause() {
    VoiceId id = Voice();
    system_->mixer().Pause(id);
}

void AudioSource::UnPause() {
    VoiceId id = Voice();
    system_->mixer().UnPause(id);
}

bool AudioSource::isPlaying() const {
    if (voice_ == 0) return false;
    VoiceId id = Voice();
    return system_->mixer().Status(id).state == VoiceState::Playing;
}

} // namespace qv
