#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The game's audio player: owns every music and sound-effect source, plays the background
// tracks one after another, swaps in the warp music inside warp levels, fades the music back in
// after a scene change and keeps the player's sound and music switches in the stored settings.
// Every static operation acts on the shared player and does nothing while none exists.
class Sounds : public qv::Component {
public:
    using Source = qv::Ref<qv::AudioSource>;

    Source musicWarp;
    Source music;
    // The background tracks, played in order. Content names them (musicTracks) and each is
    // rendered when it first plays; a clip set here directly is used as it is.
    std::vector<qv::ClipPtr> musics;
    std::vector<std::string> musicTracks;
    // The warp music and the ending theme by name, given to musicWarp and endingbaby when
    // first needed.
    std::string warpTrack;
    std::string endingTrack;
    Source kropka, winLvl, startLvl, finalWin, btnClick, btnChange, towerChange, destroy, towerBuilt,
        takeTower, deny, bubble, powerUp, waterUp, spikes, cover, wind, rocket, shift, strawberry;
    Source endingbaby;
    Source wormmove, bomb, warpopen, warpenter, warphitground, movepyramid, movepyramidDone, pickup,
        doneHouse;

    static qv::Ref<Sounds> instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Switches. The setters store the choice through Prefs.
    void ToggleSound(bool enabled);
    void ToggleMusic(bool enabled);
    void ToggleSound();
    void ToggleMusic();
    static bool IsSoundOn();
    static bool IsMusicOn();

    // Music.
    static void PlayMusic();
    static void VolumeMusic(float volume);
    static void RestoreMusic();
    static void RestartMusic();
    static void PlayMusicWarp();
    static void StopMusicWarp();
    static void PlayEndingBaby();

    // Sound events.
    static void PlayStartLevel();
    static void PlayWinLevel();
    static void PlayButtonClick();
    static void PlayTowerTake();
    static void PlayTowerBuild();
    static void PlayDeny();
    static void PlayDestroy();
    static void PlayPowerUp();
    static void PlayWaterUp();
    static void PlayUpHouse(int32_t ktory);
    static void PlayDoneHouse();
    static void PlayBubble();
    static void PlayRocket();
    static void PlayShift();
    static void PlayBomb();
    static void PlayWind();
    static void PlaySpikes();
    static void PlayWorm();
    static void PlayStrawberry();
    static void PlayWarpOpen();
    static void PlayWarpEnter();
    static void PlayCover();
    static void PlayFinal();
    static void PlayPyramidMove();
    static void PlayPyramidDone();
    static void PlayBtnChange();
    static void PlayTowerChange();
    static void PlayKropka();
    static void PlayWarpHit();

    // The track sequence starts once per run of the game; a fresh run (a test) clears the mark.
    static void ForgetMusicSequence() { musicSequenceStarted = false; }

private:
    size_t TrackCount() const { return std::max(musics.size(), musicTracks.size()); }
    qv::ClipPtr Track(size_t i);
    static void GiveNamedClip(const Source& source, const std::string& name);
    std::vector<Source> EffectsGroup() const;
    std::vector<Source> MusicGroup() const;
    qv::Routine MusicSequence();
    void AdvanceFadeIn();

    bool soundOn = true;
    bool musicOn = true;
    float timerRestoreMusic = 0;
    bool restoringMusic = false;
    qv::ClipPtr oldClip;
    static bool musicSequenceStarted;
    float pitchWormBonus = 0;
    float timeSinceLastWorm = 0;
    int32_t ostatniBtnChange = -1;
};
