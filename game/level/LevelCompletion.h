#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"
#include "game/content/App.h"
#include "game/platform/RatingPrompt.h"

namespace qv {
class GameObject;
class TimelinePlayer;
struct TimelineAsset;
}
class GameManager;
class LevelData;
class RatingDialog;

// What happens once a level is won, until the next scene is loaded: the win sequence (the
// houses' win animations, the white tint, the intermission pictures, the held level before the
// last, the fake ending's shake, the ending cinematic), storing the result and the choice of the
// next scene; and how strawberries, warps, the easter piece and the packs move the player
// through the game.
//
// It sits on the level controller's scene object (one is added there when the controller first
// asks for it) and reads and writes the controller's state; what the controller does not hold
// itself (the first-frame mark, the ending's timeline and sequence, the rating dialog) is kept
// here.
class LevelCompletion : public qv::Component {
public:
    // Seconds after the win: the tint starts fading in, the win sound plays, the next scene.
    static constexpr float TINT_DELAY = 0.8f + 2.2f;
    static constexpr float WIN_SOUND_TIME = 2.0f;
    static constexpr float SCENE_CHANGE_TIME = 0.8f + 2.2f + 2.0f;
    // Beyond this the game no longer moves on by itself.
    static constexpr float HELD_TIME = 999.0f;
    // The intermission picture shows at this time and adds INTERMISSION_TIME to the wait.
    static constexpr float INTERMISSION_SHOW_TIME = 5.25f;
    static constexpr float INTERMISSION_TIME = 2.0f;
    // The level before the last, won without every strawberry.
    static constexpr float STRAWBERRY_COUNT_TIME = 5.5f;
    static constexpr float HELD_LEVEL_SELECT_TIME = 7.2f;
    static constexpr int32_t HELD_LEVEL_SELECT_PAGE = 4;
    // The ending cinematic adds this to the wait, from 1.2 s after the win.
    static constexpr float ENDING_TIME = 62.0f;

    // The platform's rating dialog; the desktop one (opens nothing) until set.
    std::shared_ptr<RatingDialog> ratingDialog;
    // Makes the white tint fade in after `delay`; the controller's showWhiteTint unless set.
    std::function<void(bool fadeIn, float delay)> whiteTint;
    // The music volume the win sequence asked for last, as it plays (at most 1); the request
    // itself goes to the audio player.
    float musicVolume = 1;

    // ---- Called by the level controller ----
    // Every frame in which the win test finds the level won; the first such frame of a level
    // starts the sequence.
    static void WinSequence(GameManager& gm);
    // Every frame (frame loop step 5).
    static void EndingExplosions(GameManager& gm);
    // Scene preparation: whether the warp cut-scene may start here.
    static bool ShouldStartWarpCutscene(const GameManager& gm);
    // A tower was built on a strawberry.
    static void GotStrawberry(GameManager& gm);
    // The level select's pack grid, and moving on from a pack level.
    static void ClickedPackLevel(GameManager& gm, App::LevelPack targetPack, int32_t which);

    // ---- Class-wide operations ----
    // A warp level was won: the warp counts for the main level it was entered from.
    static void GotWarp();
    // The easter piece was powered.
    static void GotEaster();
    // A warp entrance: enters the warp level with number `sceneWarpNumber`.
    static void JumpWarp(int32_t sceneWarpNumber);

    // The one on the controller's object, made there when missing.
    static LevelCompletion& For(GameManager& gm);
    // The one on the live controller's object, or none when there is no controller.
    static LevelCompletion* Live();

    // ---- The steps of the sequence ----
    void FirstWinFrame(GameManager& gm);
    void EveryWinFrame(GameManager& gm);
    void FinishedTweens(GameManager& gm);
    void CheckPerfectionistAchievement(GameManager& gm);
    void changeTierOrScene(GameManager& gm);
    void CheckSave(GameManager& gm);
    // Stores the win the moment it is decided: CheckSave, with a warp level's warp.
    void StoreWin(GameManager& gm);
    // `warpzone` is not used.
    void NextScene(GameManager& gm, bool wonLvl, bool warpzone);
    void ScaleInTrophy();
    void Warp(GameManager& gm, const std::string& scene);

    // Whether the first frame of the current level's win has run.
    bool winStarted() const { return winStarted_; }
    // The ending cinematic's activation tracks, from the win frame: the space baby and its
    // overlay from 1.2 s, the houses until 2.7 s, the overlay and each intermission picture for
    // 3 s from 10, 25.5, 40 and 50 s; held until the scene changes.
    static std::shared_ptr<const qv::TimelineAsset> EndingTimeline(size_t houseCount);
    qv::TimelinePlayer* endingPlayer() const;

    // The rating prompt's texts in the language in force.
    static RatingPrompt RatingTexts();
    // Loads a scene of the catalogue by name; a name that is no scene name is refused and logged.
    static bool LoadScene(const std::string& scene);

    void Awake() override;
    // Keeps a started win going in frames the controller's win test skips: the ending hides
    // every house, and a level without houses is no longer tested.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void StartIntermission(GameManager& gm, int index);
    void HoldOnLevelSelect(GameManager& gm, int32_t found, int32_t total);
    void StartFakeEndingShake(GameManager& gm);
    void StartEnding(GameManager& gm);
    void ShowEndingPicture(GameManager& gm, int index, float scale, bool moveDown);
    void StopEnding();
    void OfferRating(GameManager& gm);
    static void StoreProgress(GameManager& gm);
    static void RefreshLevelSelect(int32_t level);
    static bool IsLastMainLevel(const GameManager& gm);
    static bool IsLastMainScene(const std::string& sceneName);

    bool winStarted_ = false;
    // The current win has been stored.
    bool winStored_ = false;
    // The frame in which the sequence last ran.
    int64_t winFrame_ = -1;
    int sceneLoadedHandler_ = 0;
    qv::SequenceHandle endingSequence_;
    qv::Ref<qv::TimelinePlayer> endingPlayer_;
};
