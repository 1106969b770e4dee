/*
 * Runs the game from a data folder and looks at its live objects: the shared player's sources, the
 * switches found by name under the options menu, and the level manager's clock. Game time moves
 * only when a test runs the game, so each wait is an explicit run. The restart test starts the
 * game twice on one folder, which is how the first run's choices reach the second.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/audio/Sounds.h"
#include "game/audio/ToggleSFX.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "tests/support/GameRun.h"
#include "tests/support/TempFolder.h"

// The audio player inside the whole game: the game scene's player, its music once a level has
// opened, and the options window's two switches, across a restart of the game.

namespace {

class GameSoundsTest : public ::testing::Test {
protected:
    ToggleSFX* Switch(const char* name) {
        qv::GameObject* options = LevelSelectMenu::instance->optionsMenu.get();
        for (ToggleSFX* toggle : options->GetComponentsInChildren<ToggleSFX>(true))
            if (toggle->gameObject().name == name) return toggle;
        // An unknown name fails the test here and gives null. Press checks for that, while Shown
        // uses the result directly, so Shown needs a name that exists.
        ADD_FAILURE() << "no switch " << name;
        return nullptr;
    }
    void Press(const char* name) {
        ToggleSFX* toggle = Switch(name);
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->gameObject().GetComponent<qv::Button>()->Press());
    }
    const qv::Sprite* Shown(const char* name) { return Switch(name)->gameObject().GetComponent<qv::UiImage>()->sprite(); }

    // Declared before the game so that it is destroyed after it: the folder outlasts the game that
    // uses it.
    qv::test::TempFolder data{"qv-game-sounds"};
    qv::test::GameRun game;
};

TEST_F(GameSoundsTest, TheFirstTrackPlaysOnceALevelsSplashHasGone) {
    ASSERT_TRUE(game.Start(data.path()));
    Sounds* player = Sounds::instance.get();
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(player->musicTracks.size(), 4u);
    ASSERT_TRUE(game.runner->RunUntil([&] { return player->music->isPlaying(); }, 10));
    EXPECT_EQ(player->music->clip()->name(), player->musicTracks[0]);
    EXPECT_GE(player->music->clip()->length(), 60.0);
    EXPECT_GT(player->music->volume(), 0.99f);
}

TEST_F(GameSoundsTest, SwitchesInTheOptionsSurviveARestartOfTheGame) {
    ASSERT_TRUE(game.Start(data.path()));
    LevelSelectMenu::instance->ShowOptions();
    game.Run(0.5);
    // The sprites seen while both switches are on are kept, so the later checks show that each
    // press changed the picture.
    const qv::Sprite* soundOn = Shown("SoundSwitch");
    const qv::Sprite* musicOn = Shown("MusicSwitch");
    Press("SoundSwitch");
    Press("MusicSwitch");
    EXPECT_FALSE(Sounds::IsSoundOn());
    EXPECT_FALSE(Sounds::IsMusicOn());
    EXPECT_NE(Shown("SoundSwitch"), soundOn);
    EXPECT_NE(Shown("MusicSwitch"), musicOn);
    game.Stop();

    ASSERT_TRUE(game.Start(data.path()));
    EXPECT_FALSE(Sounds::IsSoundOn());
    EXPECT_FALSE(Sounds::IsMusicOn());
    // One source from each group is checked: music for the music switch and winLvl for the sound
    // switch.
    EXPECT_TRUE(Sounds::instance->music->mute());
    EXPECT_TRUE(Sounds::instance->winLvl->mute());
    LevelSelectMenu::instance->ShowOptions();
    game.Run(0.5);
    EXPECT_EQ(Shown("SoundSwitch"), Switch("SoundSwitch")->off);
    EXPECT_EQ(Shown("MusicSwitch"), Switch("MusicSwitch")->off);

    // The music switch on again: the background plays, the effects stay off.
    Press("MusicSwitch");
    EXPECT_FALSE(Sounds::instance->music->mute());
    EXPECT_TRUE(Sounds::instance->winLvl->mute());
    EXPECT_EQ(Shown("MusicSwitch"), Switch("MusicSwitch")->on);
}

// Buttons that the level's own start presses stay quiet; the player's are heard.
TEST_F(GameSoundsTest, ButtonClicksAreSilentInALevelsFirstHalfSecond) {
    ASSERT_TRUE(game.Start(data.path()));
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    Sounds* player = Sounds::instance.get();
    // The clock is set just under the half-second limit. The 0.2 s run below takes it to about
    // 0.6, past the limit, so the same call is silent first and heard second.
    gm->timeOnLevel = 0.4f;
    Sounds::PlayButtonClick();
    EXPECT_FALSE(player->btnClick->isPlaying());
    game.Run(0.2);
    EXPECT_GT(gm->timeOnLevel, 0.5f) << "the level's clock runs";
    Sounds::PlayButtonClick();
    EXPECT_TRUE(player->btnClick->isPlaying());
}

} // namespace
