/*
 * Mixes voices and detached playbacks into a buffer of two samples per frame. A voice has one
 * current playback and a state; one-shots and the fading tails of interrupted playbacks live in
 * detached_ until Mix finds them finished and drops them. Public methods lock mutex_, which is not
 * recursive, so they share unlocked helpers such as Find and Detach instead of calling each other.
 * Start positions count frames of the clip, delays count frames of the output.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qv {

namespace {
using Guard = std::lock_guard<std::mutex>;
} // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {}

void Mixer::SetMasterVolume(float volume) {
    Guard guard(mutex_);
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    Guard guard(mutex_);
    return masterVolume_;
}

// Ids are the slot index plus 1, which leaves 0 for no voice. The pointer goes into voices_, so it
// holds only until CreateVoice grows the vector; callers keep mutex_ locked while they use it.
Mixer::Voice* Mixer::Find(VoiceId id) {
    if (id == 0 || id > voices_.size() || !voices_[id - 1].inUse) return nullptr;
    return &voices_[id - 1];
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    return const_cast<Mixer*>(this)->Find(id);
}

float Mixer::TargetGain(const VoiceSettings& settings) const {
    // Volume 0.5 under a master volume of 0.8 gives 0.4. A muted voice is still rendered, towards
    // 0.
    return settings.mute ? 0.0f : settings.volume * masterVolume_;
}

float Mixer::GainStep() const { return static_cast<float>(1.0 / (kRampSeconds * sampleRate_)); }

// Released slots are reused and never erased, so other ids stay valid: with voices 1 to 3 and 2
// released, the next id is 2 again.
VoiceId Mixer::CreateVoice() {
    Guard guard(mutex_);
    auto free = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.inUse; });
    if (free == voices_.end()) free = voices_.insert(voices_.end(), Voice{});
    *free = Voice{};
    free->inUse = true;
    return static_cast<VoiceId>(free - voices_.begin()) + 1;
}

void Mixer::ReleaseVoice(VoiceId id) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice) return;
    Detach(*voice);
    // One-shots of this voice play on with the settings they last had; without an owner they
    // cannot pick up those of the slot's next user.
    for (Detached& d : detached_)
        if (d.owner == id) d.owner = 0;
    *voice = Voice{};
}

// Hands a sounding playback over to the detached list, where it fades out undisturbed.
void Mixer::Detach(Voice& voice) {
    // Only a sounding playback needs a fade. The state must still be Playing here, so callers
    // change it afterwards, and they read position and delay beforehand because the playback is
    // reset below.
    if (voice.state == VoiceState::Playing && !voice.playback.finished() &&
        !voice.playback.waiting()) {
        VoicePlayback tail = voice.playback;
        tail.FadeOut();
        detached_.push_back({tail, voice.settings, 0, 1.0f});
    }
    voice.playback = VoicePlayback{};
}

void Mixer::StartPlayback(Voice& voice, double startFrame, int64_t delayFrames) {
    voice.playback = VoicePlayback(voice.clip, startFrame, delayFrames);
    voice.state = voice.playback.finished() ? VoiceState::Stopped : VoiceState::Playing;
}

void Mixer::SetClip(VoiceId id, ClipPtr clip) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice) return;
    Detach(*voice);
    voice->clip = std::move(clip);
    voice->state = VoiceState::Stopped;
    voice->pausedAt = 0;
}

void Mixer::SetSettings(VoiceId id, const VoiceSettings& settings) {
    Guard guard(mutex_);
    if (Voice* voice = Find(id)) voice->settings = settings;
}

void Mixer::Play(VoiceId id, double delaySeconds) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice || !voice->clip) return;
    // A stopped voice starts where its time was set; a sounding one restarts from the top.
    double startFrame = voice->state == VoiceState::Stopped ? voice->pausedAt : 0;
    Detach(*voice);
    // Half a second at 48000 Hz gives 24000 frames; a negative delay counts as none.
    auto delayFrames = static_cast<int64_t>(std::llround(std::max(0.0, delaySeconds) * sampleRate_));
    StartPlayback(*voice, startFrame, delayFrames);
    voice->pausedAt = 0;
}

void Mixer::PlayOneShot(VoiceId owner, ClipPtr clip, float volumeScale) {
    Guard guard(mutex_);
    Voice* voice = Find(owner);
    if (!voice || !clip) return;
    VoiceSettings settings = voice->settings;
    // A looping one-shot would not finish by itself and so would stay in detached_.
    settings.loop = false;
    detached_.push_back({VoicePlayback(std::move(clip), 0, 0), settings, owner,
                         std::max(0.0f, volumeScale)});
}

void Mixer::Stop(VoiceId id) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice) return;
    Detach(*voice);
    for (Detached& d : detached_)
        if (d.owner == id) d.playback.FadeOut();
    voice->state = VoiceState::Stopped;
    voice->pausedAt = 0;
}

void Mixer::Pause(VoiceId id) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice || voice->state != VoiceState::Playing) return;
    // The old playback fades out in detached_ while a new one, at the same position and with the
    // delay still left, waits for UnPause. Mix skips it as long as the state is Paused.
    voice->pausedAt = voice->playback.position();
    int64_t delay = voice->playback.delayFrames();
    Detach(*voice);
    voice->playback = VoicePlayback(voice->clip, voice->pausedAt, delay);
    voice->state = VoiceState::Paused;
}

void Mixer::UnPause(VoiceId id) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (voice && voice->state == VoiceState::Paused) voice->state = VoiceState::Playing;
}

void Mixer::Seek(VoiceId id, double seconds) {
    Guard guard(mutex_);
    Voice* voice = Find(id);
    if (!voice || !voice->clip) return;
    // Seconds become frames of the clip, so 1.5 s at 44100 Hz is frame 66150, held between 0 and
    // the clip's length.
    double frame = std::clamp(seconds * voice->clip->sampleRate(), 0.0,
                              static_cast<double>(voice->clip->frameCount()));
    if (voice->state == VoiceState::Stopped) {
        voice->pausedAt = frame;
        return;
    }
    int64_t delay = voice->playback.delayFrames();
    VoiceState state = voice->state;
    Detach(*voice);
    StartPlayback(*voice, frame, delay);
    // StartPlayback sets Playing, so a paused voice is put back to Paused here; one that it
    // stopped stays stopped.
    if (voice->state == VoiceState::Playing) voice->state = state;
}

VoiceStatus Mixer::Status(VoiceId id) const {
    Guard guard(mutex_);
    const Voice* voice = Find(id);
    if (!voice || !voice->clip) return {};
    VoiceStatus status;
    status.state = voice->state;
    double frame = voice->state == VoiceState::Stopped ? voice->pausedAt : voice->playback.position();
    status.time = frame / voice->clip->sampleRate();
    status.waiting = voice->state != VoiceState::Stopped && voice->playback.waiting();
    return status;
}

void Mixer::SettleFinished(Voice& voice) {
    if (voice.state == VoiceState::Playing && voice.playback.finished()) {
        voice.state = VoiceState::Stopped;
        voice.pausedAt = 0;
    }
}

void Mixer::Mix(float* out, int frames) {
    if (out) std::fill(out, out + 2 * frames, 0.0f);
    if (frames <= 0) return;
    // The lock is held for the whole buffer, so calls from other threads wait until it is mixed.
    Guard guard(mutex_);
    float step = GainStep();
    for (Voice& voice : voices_) {
        if (!voice.inUse || voice.state != VoiceState::Playing) continue;
        voice.playback.Render(out, frames, sampleRate_, voice.settings, TargetGain(voice.settings), step);
        SettleFinished(voice);
    }
    for (Detached& d : detached_) {
        // A one-shot takes its owner's current settings on every Mix; a tail has owner 0, finds no
        // voice and keeps its own copy.
        if (const Voice* owner = Find(d.owner)) {
            d.settings = owner->settings;
            d.settings.loop = false;
        }
        float target = TargetGain(d.settings) * d.volumeScale;
        d.playback.Render(out, frames, sampleRate_, d.settings, target, step);
    }
    std::erase_if(detached_, [](const Detached& d) { return d.playback.finished(); });
}

double Mixer::SecondsToNextEvent() const {
    Guard guard(mutex_);
    double frames = std::numeric_limits<double>::infinity();
    for (const Voice& voice : voices_) {
        if (!voice.inUse || voice.state != VoiceState::Playing) continue;
        // Delays and remaining lengths are compared in output frames: at 48000 Hz, one voice due
        // in 24000 and another ending in 96000 give 0.5 s. Looping voices have no end to report,
        // and with nothing due the result stays infinite.
        if (voice.playback.waiting())
            frames = std::min(frames, static_cast<double>(voice.playback.delayFrames()));
        else if (!voice.settings.loop)
            frames = std::min(frames, voice.playback.FramesToEnd(sampleRate_, voice.settings.pitch));
    }
    return frames / sampleRate_;
}

int Mixer::soundingCount() const {
    Guard guard(mutex_);
    auto playing = std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) {
        return v.inUse && v.state == VoiceState::Playing && !v.playback.waiting();
    });
    // Fading tails and one-shots count too, so the number can exceed that of the voices.
    return static_cast<int>(playing + static_cast<long>(detached_.size()));
}

} // namespace qv
