/*
 * Keeps the game's audio sources on one shared player and turns static sound events into calls on
 * them. The events go through WithPlayer, so they do nothing while no player exists. Awake
 * restores the two switches from Prefs and claims `instance`; Update advances the worm clock and
 * the music fade. The level music has a single source, `music`: the MusicSequence routine puts
 * tracks on it and polls it, while PlayMusicWarp and StopMusicWarp exchange its clip underneath,
 * so a change to one side has to be checked against the other.
 */
#include "game/audio/Sounds.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/level/GameManager.h"
#include "game/progress/Prefs.h"

qv::Ref<Sounds> Sounds::instance;
bool Sounds::musicSequenceStarted = false;

namespace {

constexpr float kFadeInStep = 0.015f;
constexpr float kFadeInEnd = 0.8f;
constexpr float kWormBurstGap = 2.0f;
// Must stay above kWormBurstGap: the clock stops counting here, and PlayWorm still has to see it
// pass the gap.
constexpr float kWormClockLimit = 3.0f;
constexpr float kWormPitchStep = 0.3f;
constexpr double kSequencePoll = 0.1;
// After the fourth track the sequence goes back to the first.
constexpr size_t kLastLoopedTrack = 3;

Sounds* Player() { return Sounds::instance.get(); }

void Play(const Sounds::Source& source) {
    if (source) source->Play();
}

// Runs `event` on the shared player when there is one.
template <class Event>
void WithPlayer(Event event) {
    // The player is looked up anew for each event, so no caller holds on to one that has been
    // destroyed.
    if (Sounds* player = Player()) event(*player);
}

} // namespace

void Sounds::Awake() {
    // The stored switches come back with every new player, and are written back at once.
    ToggleSound(Prefs::GetMasterVolume() > 0);
    ToggleMusic(Prefs::GetMasterVolumeMusic() > 0);
    if (!instance) instance = this;
    // The player outlives the scenes: the music goes on across level loads.
    qv::Object::DontDestroyOnLoad(&gameObject());
}

void Sounds::OnDestroy() {
    // A second player going away must not clear the shared reference held by another.
    if (instance.get() == this) instance.reset();
}

void Sounds::Update() {
    // A later player takes over once the shared one is gone.
    if (!instance) instance = this;
    if (timeSinceLastWorm < kWormClockLimit) timeSinceLastWorm += qv::Time::deltaTime();
    if (restoringMusic) AdvanceFadeIn();
}

// ---- Switches ----

std::vector<Sounds::Source> Sounds::EffectsGroup() const {
    return {finalWin, kropka,   winLvl,    bubble, powerUp,    cover,           wind,
            btnClick, destroy,  towerBuilt, rocket, takeTower,  startLvl,        waterUp,
            doneHouse, pickup,  spikes,    deny,   strawberry, shift,           wormmove,
            bomb,     warpopen, warpenter, warphitground, movepyramid, movepyramidDone};
}

std::vector<Sounds::Source> Sounds::MusicGroup() const { return {musicWarp, music, endingbaby}; }

// Mutes the sources and stores the choice as a volume of 1 or 0, which Awake reads back as on when
// above 0. Sources not set in the content are null and skipped.
void Sounds::ToggleSound(bool enabled) {
    soundOn = enabled;
    for (const Source& source : EffectsGroup())
        if (source) source->SetMute(!enabled);
    Prefs::SetMasterVolume(enabled ? 1.0f : 0.0f);
}

void Sounds::ToggleMusic(bool enabled) {
    musicOn = enabled;
    for (const Source& source : MusicGroup())
        if (source) source->SetMute(!enabled);
    Prefs::SetMasterVolumeMusic(enabled ? 1.0f : 0.0f);
}

void Sounds::ToggleSound() { ToggleSound(!soundOn); }
void Sounds::ToggleMusic() { ToggleMusic(!musicOn); }

// With no player yet, sound and music both count as on.
bool Sounds::IsSoundOn() { return Player() ? Player()->soundOn : true; }
bool Sounds::IsMusicOn() { return Player() ? Player()->musicOn : true; }

// ---- Music ----

void Sounds::PlayMusic() {
    WithPlayer([](Sounds& s) {
        // The flag is static, so repeated requests, from a later level for instance, cannot start
        // a second sequence fighting over the same source.
        if (musicSequenceStarted) return;
        musicSequenceStarted = true;
        s.StartRoutine(s.MusicSequence());
    });
}

// Fetches a track's clip on first use and caches it in `musics`; a clip already there wins over
// the name in `musicTracks`. Without a name or an audio system the result is null and the next
// call tries again.
qv::ClipPtr Sounds::Track(size_t i) {
    if (musics.size() <= i) musics.resize(i + 1);
    if (!musics[i] && i < musicTracks.size()) {
        if (qv::AudioSystem* audio = qv::Engine::Current().FindSystem<qv::AudioSystem>())
            musics[i] = audio->clips().Get(musicTracks[i]);
    }
    return musics[i];
}

void Sounds::GiveNamedClip(const Source& source, const std::string& name) {
    // Only an empty source is filled, so callers can run this before each play without replacing a
    // clip that is already set.
    if (!source || source->clip() || name.empty()) return;
    if (qv::AudioSystem* audio = qv::Engine::Current().FindSystem<qv::AudioSystem>())
        source->SetClip(audio->clips().Get(name));
}

qv::Routine Sounds::MusicSequence() {
    co_await qv::NextFrame{};
    size_t i = 0;
    while (i < TrackCount() && music) {
        music->SetClip(Track(i));
        music->SetTime(0);
        music->Play();
        double kept = 0;
        // A missing clip keeps the loop going, so each poll asks for the track again; the track
        // counts as finished only when a clip is present and not playing.
        while (music && (music->isPlaying() || !music->clip())) {
            // Noted before the wait, while the clip is still there, so after a loss the track
            // resumes about one poll, 0.1 seconds, early at most.
            kept = music->time();
            co_await qv::Wait{kSequencePoll};
            // The source is tested again after each wait, since it may have been destroyed in the
            // meantime.
            if (music && !music->clip()) {
                // Something took the clip away: the track resumes where it was.
                music->SetClip(Track(i));
                music->Play();
                music->SetTime(kept);
            }
        }
        if (!music) break;
        // Holds the sequence still while the warp clip sits on the music source, so the next track
        // does not push it out.
        if (musicWarp && musicWarp->clip() && music->clip() == musicWarp->clip()) {
            while (music && music->clip() == musicWarp->clip()) co_await qv::Wait{kSequencePoll};
        }
        // Goes 0, 1, 2, 3 and back to 0. With fewer than four tracks `i` reaches TrackCount()
        // instead and the routine ends.
        i = i == kLastLoopedTrack ? 0 : i + 1;
    }
}

void Sounds::VolumeMusic(float volume) {
    WithPlayer([volume](Sounds& s) {
        if (s.music) s.music->SetVolume(volume);
    });
}

void Sounds::RestoreMusic() {
    WithPlayer([](Sounds& s) {
        // Music already at 0.8 or louder is left alone, so calling this in normal play causes no
        // dip.
        if (!s.music || s.music->volume() >= kFadeInEnd) return;
        // The fade counts from zero whatever the volume was: music at 0.5 drops to 0.015 / 0.8,
        // about 0.02, on the first step and climbs from there.
        s.timerRestoreMusic = 0;
        s.restoringMusic = true;
    });
}

void Sounds::AdvanceFadeIn() {
    // The step is per frame, not per second: about 54 frames to full volume.
    timerRestoreMusic += kFadeInStep;
    // Dividing by the end value scales the timer to a volume: after 27 frames it is 0.405, which
    // gives about 0.51.
    if (music) music->SetVolume(timerRestoreMusic / kFadeInEnd);
    if (timerRestoreMusic >= kFadeInEnd) restoringMusic = false;
}

void Sounds::RestartMusic() {
    WithPlayer([](Sounds& s) {
        if (!s.music) return;
        s.music->Stop();
        s.music->SetTime(0);
        s.music->Play();
        s.music->SetVolume(1);
    });
}

void Sounds::PlayMusicWarp() {
    WithPlayer([](Sounds& s) {
        if (!s.music || !s.musicWarp) return;
        // The warp source serves as the holder of the clip; the sound itself comes from `music`,
        // which borrows that clip.
        GiveNamedClip(s.musicWarp, s.warpTrack);
        // A warp level prepared again (restarted) keeps the track the warp music first
        // replaced: remembering the warp music itself would leave nothing to go back to.
        if (!s.musicWarp->clip() || s.music->clip() != s.musicWarp->clip()) s.oldClip = s.music->clip();
        s.music->SetClip(s.musicWarp->clip());
        s.music->Play();
        // Looping keeps the warp music going until StopMusicWarp turns it off again.
        s.music->SetLoop(true);
    });
}

void Sounds::StopMusicWarp() {
    WithPlayer([](Sounds& s) {
        // The test for a clip on `music` matters: two empty sources would compare equal below and
        // pass for warp music.
        if (!s.music || !s.music->clip() || !s.musicWarp) return;
        // Outside a warp the clips differ and nothing happens, so callers need not know whether
        // warp music is on.
        if (s.music->clip() != s.musicWarp->clip()) return;
        s.music->SetLoop(false);
        // Nothing is played from here; MusicSequence, still polling this source, carries on from
        // the exchanged clip.
        s.music->SetClip(s.oldClip);
    });
}

void Sounds::PlayEndingBaby() {
    WithPlayer([](Sounds& s) {
        GiveNamedClip(s.endingbaby, s.endingTrack);
        // A repeated call leaves the running music alone and does not start it over.
        if (s.endingbaby && !s.endingbaby->isPlaying()) s.endingbaby->Play();
    });
}

// ---- Sound events ----

void Sounds::PlayStartLevel() { WithPlayer([](Sounds& s) { Play(s.startLvl); }); }
void Sounds::PlayWinLevel() { WithPlayer([](Sounds& s) { Play(s.winLvl); }); }

void Sounds::PlayButtonClick() {
    WithPlayer([](Sounds& s) {
        // Buttons pressed by the level's own set-up in its first half second stay quiet.
        GameManager* gm = GameManager::instance.get();
        // Without a GameManager there is no level time to compare, and the click stays silent.
        if (gm && gm->timeOnLevel > 0.5f) Play(s.btnClick);
    });
}

void Sounds::PlayTowerTake() { WithPlayer([](Sounds& s) { Play(s.takeTower); }); }
void Sounds::PlayTowerBuild() { WithPlayer([](Sounds& s) { Play(s.towerBuilt); }); }
void Sounds::PlayDeny() { WithPlayer([](Sounds& s) { Play(s.deny); }); }

void Sounds::PlayDestroy() {
    WithPlayer([](Sounds& s) {
        if (!s.destroy) return;
        // A random pitch between 0.9 and 1.1 keeps a run of these from sounding identical.
        s.destroy->SetPitch(0.9f + qv::Random::Range(0.0f, 0.2f));
        s.destroy->Play();
    });
}

void Sounds::PlayPowerUp() {
    WithPlayer([](Sounds& s) {
        if (!s.powerUp) return;
        // Stopped first, so that a call during the previous sound starts it over. PlayWaterUp does
        // the same.
        s.powerUp->Stop();
        s.powerUp->Play();
    });
}

void Sounds::PlayWaterUp() {
    WithPlayer([](Sounds& s) {
        if (!s.waterUp) return;
        s.waterUp->Stop();
        s.waterUp->Play();
    });
}

void Sounds::PlayUpHouse(int32_t ktory) {
    WithPlayer([ktory](Sounds& s) {
        if (!s.pickup) return;
        // Each step up is a little higher and quieter: 0 gives pitch 1.0 at volume 0.5, and 5
        // gives pitch 1.4 at 0.45.
        s.pickup->SetPitch(1.0f + 0.08f * static_cast<float>(ktory));
        s.pickup->SetVolume(0.5f - 0.01f * static_cast<float>(ktory));
        s.pickup->Play();
    });
}

void Sounds::PlayDoneHouse() { WithPlayer([](Sounds& s) { Play(s.doneHouse); }); }
void Sounds::PlayBubble() { WithPlayer([](Sounds& s) { Play(s.bubble); }); }
void Sounds::PlayRocket() { WithPlayer([](Sounds& s) { Play(s.rocket); }); }
void Sounds::PlayShift() { WithPlayer([](Sounds& s) { Play(s.shift); }); }
void Sounds::PlayBomb() { WithPlayer([](Sounds& s) { Play(s.bomb); }); }
void Sounds::PlayWind() { WithPlayer([](Sounds& s) { Play(s.wind); }); }

void Sounds::PlaySpikes() {
    WithPlayer([](Sounds& s) {
        // Several calls close together make one sound, since a running one is left to finish.
        if (s.spikes && !s.spikes->isPlaying()) s.spikes->Play();
    });
}

void Sounds::PlayWorm() {
    WithPlayer([](Sounds& s) {
        if (!s.wormmove) return;
        // The clock restarts only here, so the gap is measured from the start of a burst and not
        // from the previous move. In a burst begun at 0 s, a move at 1 s plays at pitch 1.3, and
        // one at 2.5 s begins a new burst at 1.0.
        if (s.timeSinceLastWorm > kWormBurstGap) {
            s.pitchWormBonus = 0;
            s.timeSinceLastWorm = 0;
        }
        s.wormmove->SetPitch(1.0f + s.pitchWormBonus);
        s.wormmove->Play();
        s.pitchWormBonus += kWormPitchStep;
    });
}

void Sounds::PlayStrawberry() { WithPlayer([](Sounds& s) { Play(s.strawberry); }); }
void Sounds::PlayWarpOpen() { WithPlayer([](Sounds& s) { Play(s.warpopen); }); }
void Sounds::PlayWarpEnter() { WithPlayer([](Sounds& s) { Play(s.warpenter); }); }
void Sounds::PlayCover() { WithPlayer([](Sounds& s) { Play(s.cover); }); }
void Sounds::PlayFinal() { WithPlayer([](Sounds& s) { Play(s.finalWin); }); }
void Sounds::PlayPyramidMove() { WithPlayer([](Sounds& s) { Play(s.movepyramid); }); }
void Sounds::PlayPyramidDone() { WithPlayer([](Sounds& s) { Play(s.movepyramidDone); }); }

void Sounds::PlayBtnChange() {
    WithPlayer([](Sounds& s) {
        // Two cursor moves in a row never sound the same step.
        int32_t k = qv::Random::Range(0, 4);
        // A repeat moves on by one: 0 becomes 1, 1 becomes 2, and 2 wraps round to 0, so the
        // result always differs from the last step.
        if (k == s.ostatniBtnChange) {
            k += 1;
            if (k >= 3) k = 0;
        }
        // Stored before the source is checked, so the step is remembered even when nothing can be
        // played.
        s.ostatniBtnChange = k;
        if (!s.btnChange) return;
        // Steps are 0.25 apart, so 0 plays at pitch 0.8 and 2 at 1.3.
        s.btnChange->SetPitch(0.8f + 0.25f * static_cast<float>(k));
        s.btnChange->Play();
    });
}

void Sounds::PlayTowerChange() {
    WithPlayer([](Sounds& s) {
        if (!s.towerChange) return;
        // Varies between 0.9 and 1.25, a wider spread than PlayDestroy uses.
        s.towerChange->SetPitch(0.9f + qv::Random::Range(0.0f, 0.35f));
        s.towerChange->Play();
    });
}

void Sounds::PlayKropka() { WithPlayer([](Sounds& s) { Play(s.kropka); }); }
void Sounds::PlayWarpHit() { WithPlayer([](Sounds& s) { Play(s.warphitground); }); }
