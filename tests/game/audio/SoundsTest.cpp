/*
 * Raises sounds through the static calls of Sounds and reads the result from the live player's
 * sources: what plays, at which pitch and volume, and whether it is muted. Each fixture test gets
 * its own engine, data folder and player, and moves time by stepping frames. The music sequence
 * outlives a player, so it is forgotten both before and after each test. The last test stands
 * apart: it opens a device output and waits in real time for a worker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "game/GameContent.h"
#include "game/audio/Sounds.h"
#include "game/progress/Prefs.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

// The audio player as the game builds it: the real template (assets/templates/audio/sounds)
// with its sources and recipes, on a silent backend that moves play positions with game time.
// The background tracks are swapped for short clips so the sequence can be followed quickly.

namespace {

qv::ClipPtr ShortClip(const std::string& name, double seconds) {
    // The sample count is the length times the rate, cut to a whole number: 0.5 s gives 22050
    // samples, all 0.1.
    return std::make_shared<qv::AudioClip>(name, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f), 1,
                                           44100);
}

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // An earlier test in the same process may have left a sequence behind, and PlayMusic does
        // not restart one that is running.
        Sounds::ForgetMusicSequence();
        engine = qv::test::MakeQuietEngine();
        // Set before the content is prepared and the player made, so that stored switches come
        // from this test's own folder.
        engine->application.persistentDataPath = folder.path();
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS));
        runner = std::make_unique<qv::HeadlessRunner>(*engine);
        // A fixed seed makes draws from the engine's generator repeat from run to run.
        qv::Random::InitState(7);
        MakePlayer();
    }
    void TearDown() override {
        // The runner was built on a reference to the engine, so it goes first.
        runner.reset();
        engine.reset();
        Sounds::ForgetMusicSequence();
    }

    // Points `player` at the new object even when an older player still holds Sounds::instance, so
    // a test that needs both must keep the old pointer. The closing frame lets the new player
    // start up before it is used.
    void MakePlayer() {
        auto tpl = engine->System<qv::ContentLibrary>().FindTemplate("audio/sounds");
        ASSERT_NE(tpl, nullptr);
        qv::GameObject* object = qv::Object::Instantiate(*tpl);
        player = object->GetComponent<Sounds>();
        ASSERT_NE(player, nullptr);
        Frame();
    }
    void UseShortTracks(int count, double seconds) {
        // Both lists are emptied, so the short clips are the only tracks left to choose from.
        player->musics.clear();
        player->musicTracks.clear();
        for (int i = 0; i < count; ++i) player->musics.push_back(ShortClip("track" + std::to_string(i), seconds));
    }
    std::string Playing() const {
        const qv::AudioSource* music = player->music.get();
        // A missing source, a missing clip and a stopped source all read as "-".
        return music && music->clip() && music->isPlaying() ? music->clip()->name() : std::string("-");
    }
    // The tracks heard, in order, over `seconds` of play.
    std::vector<std::string> Follow(double seconds) {
        std::vector<std::string> heard;
        for (double t = 0; t < seconds; t += qv::HeadlessRunner::kFrameStep) {
            Frame();
            std::string now = Playing();
            // A name is added only when it differs from the last one heard, and silence is
            // skipped. A looping clip therefore gives one entry, and so would a track that
            // followed itself.
            if (now != "-" && (heard.empty() || heard.back() != now)) heard.push_back(now);
        }
        return heard;
    }
    void Frame() { runner->StepFrame(qv::HeadlessRunner::kFrameStep); }
    void Run(double seconds) { runner->RunFor(seconds); }

    qv::test::TempFolder folder{"qv-sounds"};
    std::unique_ptr<qv::Engine> engine;
    std::unique_ptr<qv::HeadlessRunner> runner;
    // Not owned here. After the player's object is destroyed this pointer must not be used until
    // MakePlayer sets it again.
    Sounds* player = nullptr;
};

TEST_F(SoundsTest, TrackSequenceLoopsOverTheFirstFourAndStartsOnce) {
    UseShortTracks(5, 0.5);
    Sounds::PlayMusic();
    // Six tracks of 0.5 s are 3.0 s of sound, and the rest of the 3.2 s goes to the start and the
    // changes between tracks. The fifth clip, track4, is there to show that it is left out.
    EXPECT_EQ(Follow(3.2), (std::vector<std::string>{"track0", "track1", "track2", "track3", "track0", "track1"}));

    // Every level start asks again; the running sequence is not restarted.
    double before = player->music->time();
    std::string track = Playing();
    Sounds::PlayMusic();
    Frame();
    EXPECT_EQ(Playing(), track);
    // A restart would have put the play position back near zero, so a later position shows that
    // the same playback went on.
    EXPECT_GT(player->music->time(), before);
}

TEST_F(SoundsTest, FewerThanFourTracksPlayOnceThenTheMusicRests) {
    UseShortTracks(2, 0.5);
    Sounds::PlayMusic();
    // Two tracks fill about 1 s of the 3 s, which leaves ample time for a wrongly repeated track0
    // to show up.
    EXPECT_EQ(Follow(3), (std::vector<std::string>{"track0", "track1"}));
    EXPECT_EQ(Playing(), "-");
}

TEST_F(SoundsTest, WarpMusicLoopsInPlaceOfTheTrackAndLeavingMovesToTheNextTrack) {
    UseShortTracks(4, 1.0);
    // This source only supplies the clip. The checks below read `music`, which is the source that
    // plays it.
    player->musicWarp->SetClip(ShortClip("warp", 0.3));
    Sounds::PlayMusic();
    // Half way through the 1 s track, so the warp music interrupts it instead of following its
    // end.
    Run(0.5);
    ASSERT_EQ(Playing(), "track0");

    Sounds::PlayMusicWarp();
    EXPECT_EQ(Playing(), "warp");
    EXPECT_TRUE(player->music->loop());
    // Two seconds is more than six lengths of the 0.3 s clip, so without looping something else or
    // silence would follow.
    EXPECT_EQ(Follow(2), (std::vector<std::string>{"warp"})) << "the warp music loops while inside";
    // The second call must not take the warp clip for the interrupted track, or the check for
    // track0 below would fail.
    Sounds::PlayMusicWarp(); // the warp level restarted: prepared again
    EXPECT_EQ(Follow(0.5), (std::vector<std::string>{"warp"}));

    Sounds::StopMusicWarp();
    EXPECT_FALSE(player->music->loop());
    ASSERT_TRUE(player->music->clip());
    EXPECT_EQ(player->music->clip()->name(), "track0") << "the interrupted track is given back";
    Run(0.3);
    EXPECT_EQ(Playing(), "track1");
    // Only 0.3 s has run since the swap back, so a track begun in that time must be at a smaller
    // position.
    EXPECT_LT(player->music->time(), 0.3) << "the next track starts from its beginning";

    // Outside a warp level the swap back does nothing.
    Sounds::StopMusicWarp();
    EXPECT_EQ(Playing(), "track1");
}

TEST_F(SoundsTest, MusicFadesBackInOverAboutFiftyFourFrames) {
    // At 0.9 the restore leaves the volume alone; the fade is measured from zero further down.
    Sounds::VolumeMusic(0.9f);
    Sounds::RestoreMusic();
    Frame();
    EXPECT_FLOAT_EQ(player->music->volume(), 0.9f) << "loud enough already";

    Sounds::VolumeMusic(0);
    Sounds::RestoreMusic();
    int frames = 0;
    // The limit of 200 frames turns a fade that does not finish into a failed count instead of an
    // endless loop.
    while (player->music->volume() < 0.999f && frames < 200) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 53);
    EXPECT_LE(frames, 54);
    // Running on after the fade shows that the volume settles at full and does not climb past 1.
    Run(0.5);
    EXPECT_GE(player->music->volume(), 0.999f);
    EXPECT_LE(player->music->volume(), 1.0f);
}

TEST_F(SoundsTest, SwitchesMuteTheirGroupAndAreStored) {
    // These lists state which switch governs which source. A source moved to another group in the
    // player must move here too, and a source left out of them is not checked.
    const std::vector<Sounds::Source> effects = {
        player->finalWin,  player->kropka,     player->winLvl,    player->bubble,       player->powerUp,
        player->cover,     player->wind,       player->btnClick,  player->destroy,      player->towerBuilt,
        player->rocket,    player->takeTower,  player->startLvl,  player->waterUp,      player->doneHouse,
        player->pickup,    player->spikes,     player->deny,      player->strawberry,   player->shift,
        player->wormmove,  player->bomb,       player->warpopen,  player->warpenter,    player->warphitground,
        player->movepyramid, player->movepyramidDone};
    const std::vector<Sounds::Source> music = {player->music, player->musicWarp, player->endingbaby};
    const std::vector<Sounds::Source> navigation = {player->btnChange, player->towerChange};

    // With an argument the switch is set to that value. Without one, as in the calls below, it
    // flips: music goes from on to off, and sound from off back to on.
    player->ToggleSound(false);
    EXPECT_FALSE(Sounds::IsSoundOn());
    for (const auto& s : effects) EXPECT_TRUE(s->mute()) << s->gameObject().name;
    for (const auto& s : navigation) EXPECT_FALSE(s->mute()) << s->gameObject().name << " stays audible";
    for (const auto& s : music) EXPECT_FALSE(s->mute()) << s->gameObject().name;
    EXPECT_EQ(Prefs::GetMasterVolume(), 0.0f);

    player->ToggleMusic();
    EXPECT_FALSE(Sounds::IsMusicOn());
    for (const auto& s : music) EXPECT_TRUE(s->mute()) << s->gameObject().name;
    EXPECT_EQ(Prefs::GetMasterVolumeMusic(), 0.0f);

    player->ToggleSound();
    for (const auto& s : effects) EXPECT_FALSE(s->mute()) << s->gameObject().name;
    EXPECT_EQ(Prefs::GetMasterVolume(), 1.0f);

    // A new player comes up as the stored settings say.
    qv::Object::Destroy(&player->gameObject());
    // The frame lets the destroyed player go before the shared instance is expected to be empty.
    Frame();
    EXPECT_FALSE(Sounds::instance);
    // Music is stored as off at this point, so the answer comes from there being no player and not
    // from the stored value. The next player reads off again.
    EXPECT_TRUE(Sounds::IsMusicOn()) << "with no player, the switches read as on";
    MakePlayer();
    EXPECT_TRUE(Sounds::IsSoundOn());
    EXPECT_FALSE(Sounds::IsMusicOn());
    EXPECT_TRUE(player->music->mute());
}

// A second player leaves the shared one in place, and takes over once it is gone.
TEST_F(SoundsTest, ALaterPlayerTakesOverOnlyOnceTheFirstIsGone) {
    // MakePlayer overwrites `player`, so the first one is kept here.
    Sounds* first = player;
    MakePlayer();
    Sounds* second = player;
    ASSERT_NE(first, second);
    EXPECT_EQ(Sounds::instance.get(), first);
    qv::Object::Destroy(&first->gameObject());
    // Two frames are given for the first player to go and for the second to take its place.
    Frame();
    Frame();
    EXPECT_EQ(Sounds::instance.get(), second);
    Sounds::PlayWinLevel();
    EXPECT_TRUE(second->winLvl->isPlaying()) << "the events reach the player that took over";
}

TEST_F(SoundsTest, EachEventPlaysItsOwnSource) {
    struct Case {
        const char* name;
        std::function<void()> raise;
        // A pointer to member lets the table name a source without a player; each row is applied
        // to the live player in the loop.
        Sounds::Source Sounds::*source;
    };
    // PlayUpHouse takes an argument, so it is wrapped in a lambda to fit the same signature as the
    // others.
    const Case cases[] = {
        {"PlayStartLevel", Sounds::PlayStartLevel, &Sounds::startLvl},
        {"PlayWinLevel", Sounds::PlayWinLevel, &Sounds::winLvl},
        {"PlayTowerTake", Sounds::PlayTowerTake, &Sounds::takeTower},
        {"PlayTowerBuild", Sounds::PlayTowerBuild, &Sounds::towerBuilt},
        {"PlayDeny", Sounds::PlayDeny, &Sounds::deny},
        {"PlayDestroy", Sounds::PlayDestroy, &Sounds::destroy},
        {"PlayPowerUp", Sounds::PlayPowerUp, &Sounds::powerUp},
        {"PlayWaterUp", Sounds::PlayWaterUp, &Sounds::waterUp},
        {"PlayUpHouse", [] { Sounds::PlayUpHouse(2); }, &Sounds::pickup},
        {"PlayDoneHouse", Sounds::PlayDoneHouse, &Sounds::doneHouse},
        {"PlayBubble", Sounds::PlayBubble, &Sounds::bubble},
        {"PlayRocket", Sounds::PlayRocket, &Sounds::rocket},
        {"PlayShift", Sounds::PlayShift, &Sounds::shift},
        {"PlayBomb", Sounds::PlayBomb, &Sounds::bomb},
        {"PlayWind", Sounds::PlayWind, &Sounds::wind},
        {"PlaySpikes", Sounds::PlaySpikes, &Sounds::spikes},
        {"PlayWorm", Sounds::PlayWorm, &Sounds::wormmove},
        {"PlayStrawberry", Sounds::PlayStrawberry, &Sounds::strawberry},
        {"PlayWarpOpen", Sounds::PlayWarpOpen, &Sounds::warpopen},
        {"PlayWarpEnter", Sounds::PlayWarpEnter, &Sounds::warpenter},
        {"PlayCover", Sounds::PlayCover, &Sounds::cover},
        {"PlayFinal", Sounds::PlayFinal, &Sounds::finalWin},
        {"PlayPyramidMove", Sounds::PlayPyramidMove, &Sounds::movepyramid},
        {"PlayPyramidDone", Sounds::PlayPyramidDone, &Sounds::movepyramidDone},
        {"PlayBtnChange", Sounds::PlayBtnChange, &Sounds::btnChange},
        {"PlayTowerChange", Sounds::PlayTowerChange, &Sounds::towerChange},
        {"PlayKropka", Sounds::PlayKropka, &Sounds::kropka},
        {"PlayWarpHit", Sounds::PlayWarpHit, &Sounds::warphitground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sounds::Source& source = player->*c.source;
        ASSERT_TRUE(source);
        ASSERT_TRUE(source->clip()) << "the template gives it a recipe";
        // The source must be silent beforehand, or the check after the event would prove nothing.
        // This also catches an event from an earlier row that started this row's source as well.
        EXPECT_FALSE(source->isPlaying());
        c.raise();
        EXPECT_TRUE(source->isPlaying());
        source->Stop();
    }
}

TEST_F(SoundsTest, PitchedEventsFollowTheirRules) {
    Sounds::PlayUpHouse(5);
    EXPECT_FLOAT_EQ(player->pickup->pitch(), 1.4f);
    EXPECT_FLOAT_EQ(player->pickup->volume(), 0.45f);
    // The pitch can differ from call to call, so each range is sampled 50 times. Only the limits
    // are checked, not how the values spread between them.
    for (int i = 0; i < 50; ++i) {
        Sounds::PlayDestroy();
        EXPECT_GE(player->destroy->pitch(), 0.9f);
        EXPECT_LE(player->destroy->pitch(), 1.1f);
        Sounds::PlayTowerChange();
        EXPECT_GE(player->towerChange->pitch(), 0.9f);
        EXPECT_LE(player->towerChange->pitch(), 1.25f);
    }
}

TEST_F(SoundsTest, WormSoundsRiseThroughABurstAndStartLowAgainAfterIt) {
    Run(3.5); // past any burst
    std::vector<float> pitches;
    // The waits add up: the calls come at 0, 0.5 and 1.0 s, each 0.3 higher in pitch than the
    // last. The fourth comes at 3.0 s and is back at 1.0.
    for (double at : {0.0, 0.5, 0.5}) {
        Run(at);
        Sounds::PlayWorm();
        pitches.push_back(player->wormmove->pitch());
    }
    Run(2.0); // three seconds after the first
    Sounds::PlayWorm();
    pitches.push_back(player->wormmove->pitch());
    ASSERT_EQ(pitches.size(), 4u);
    EXPECT_NEAR(pitches[0], 1.0f, 1e-5);
    EXPECT_NEAR(pitches[1], 1.3f, 1e-5);
    EXPECT_NEAR(pitches[2], 1.6f, 1e-5);
    EXPECT_NEAR(pitches[3], 1.0f, 1e-5);
}

TEST_F(SoundsTest, CursorSoundStepsNeverRepeatTwiceInARow) {
    const std::set<float> steps = {0.8f, 1.05f, 1.3f, 1.55f};
    std::set<float> heard;
    // No step has this value, so the first move cannot count as a repeat.
    float last = -1;
    for (int i = 0; i < 400; ++i) {
        Sounds::PlayBtnChange();
        float pitch = player->btnChange->pitch();
        bool isStep = false;
        // The tolerance allows for float rounding when a pitch is matched to its step.
        for (float s : steps) isStep = isStep || std::abs(s - pitch) < 1e-4f;
        EXPECT_TRUE(isStep) << pitch;
        EXPECT_NE(pitch, last) << "move " << i;
        // Rounded to hundredths so that tiny float differences do not count as extra steps:
        // 1.0499999 and 1.05 both become 1.05.
        heard.insert(std::round(pitch * 100) / 100);
        last = pitch;
    }
    EXPECT_EQ(heard.size(), 4u) << "all four steps are used";
}

TEST_F(SoundsTest, SpikesDoNotRestartWhilePlayingButPowerUpDoes) {
    Sounds::PlaySpikes();
    Run(0.2);
    double into = player->spikes->time();
    // The sound must be well under way, or a restart could not be told from playing on: a restart
    // would bring the position back below `into`.
    ASSERT_GT(into, 0.1);
    Sounds::PlaySpikes();
    EXPECT_GE(player->spikes->time(), into);

    Sounds::PlayPowerUp();
    Run(0.1);
    ASSERT_GT(player->powerUp->time(), 0.05);
    Sounds::PlayPowerUp();
    // No frame runs between the second call and this check, so a restarted sound is still at its
    // very beginning.
    EXPECT_LT(player->powerUp->time(), 0.01);
}

TEST_F(SoundsTest, WithNoPlayerEveryOperationIsQuiet) {
    qv::Object::Destroy(&player->gameObject());
    Frame();
    ASSERT_FALSE(Sounds::instance);
    // Most of these calls have no result to compare. The test is that they return normally while
    // the shared instance is empty.
    Sounds::PlayMusic();
    Sounds::PlayWorm();
    Sounds::PlayBtnChange();
    Sounds::VolumeMusic(0);
    Sounds::PlayMusicWarp();
    Sounds::StopMusicWarp();
    EXPECT_TRUE(Sounds::IsSoundOn());
    EXPECT_TRUE(Sounds::IsMusicOn());
}

// Where the effects are heard, the game renders every one of them on a worker once asked (play
// asks when its first frame is on screen): each is made without anything asking for it, and a
// source then plays the very samples the synthesiser gives.
TEST(SoundsAheadTest, WhereHeardEveryEffectIsRenderedAheadOnAWorker) {
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may make the pointer from getenv invalid. After this the pointer
    // is only tested for null, to tell an unset variable from an empty one.
    std::string kept = oldDriver ? oldDriver : "";
    // SDL's dummy driver opens without sound hardware. It must be chosen before Prepare opens the
    // device output.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    qv::test::TempFolder folder{"qv-sounds-ahead"};
    Sounds::ForgetMusicSequence();
    {
        // The engine lives in this inner block, so it is gone before the driver variable is put
        // back and the folder removed.
        auto engine = qv::test::MakeQuietEngine();
        engine->application.persistentDataPath = folder.path();
        ASSERT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Device));
        auto& audio = engine->System<qv::AudioSystem>();
        ASSERT_FALSE(audio.isSilent());
        GameContent::RenderEffectsAhead(*engine);
        // The recipes are loaded a second time here, as a list to compare with that does not come
        // from the engine under test.
        qv::AudioContent content;
        ASSERT_TRUE(content.Load(QUORVANE_ASSETS));
        ASSERT_FALSE(content.sounds.empty());
        auto allMade = [&] {
            return std::all_of(content.sounds.begin(), content.sounds.end(),
                               [&](const qv::SoundRecipe& r) { return audio.clips().IsMade(r.name); });
        };
        // The worker runs in real time, so this waits on the steady clock and steps no frames.
        // After 60 s it gives up, and the loop below names each effect that is not made.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!allMade() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (const qv::SoundRecipe& recipe : content.sounds)
            EXPECT_TRUE(audio.clips().IsMade(recipe.name)) << recipe.name;
        // The player is created only after the wait, so its own request for a clip cannot be what
        // got the effects rendered.
        auto tpl = engine->System<qv::ContentLibrary>().FindTemplate("audio/sounds");
        ASSERT_NE(tpl, nullptr);
        Sounds* player = qv::Object::Instantiate(*tpl)->GetComponent<Sounds>();
        ASSERT_NE(player, nullptr);
        const qv::ClipPtr& built = player->towerBuilt->clip();
        ASSERT_NE(built, nullptr);
        auto recipe = std::find_if(content.sounds.begin(), content.sounds.end(),
                                   [&](const qv::SoundRecipe& r) { return r.name == built->name(); });
        ASSERT_NE(recipe, content.sounds.end());
        EXPECT_EQ(built->stream(), nullptr);
        // The samples are compared exactly, with no tolerance, so rendering must give identical
        // floats for the same recipe on the worker and on this thread.
        EXPECT_EQ(built->samples(), qv::SoundSynth::Render(*recipe));
    }
    Sounds::ForgetMusicSequence();
    // A variable that was unset is removed again instead of being left as an empty string.
    if (oldDriver) setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

} // namespace
