/*
 * Carries the game from a won level to the next scene, and stores wins, collectibles and warps
 * along the way. WinSequence runs the setup once and then a per-frame part, which LateUpdate keeps
 * going in frames without a call. That part advances the controller's timer until it reaches
 * powerUpTimeForSceneChange, which intermissions and the ending push back; changeTierOrScene then
 * moves on. winStarted_ and winStored_ keep the setup and the save from running twice, and are
 * cleared by a scene load or by a frame without the tint.
 */
#include "game/level/LevelCompletion.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/anim/TimelinePlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/i18n/LanguageManager.h"
#include "game/board/HouseScript.h"
#include "game/board/LevelFile.h"
#include "game/board/Tileset.h"
#include "game/board/WarpSwitch.h"
#include "game/content/LVLsettings.h"
#include "game/content/LevelData.h"
#include "game/content/LevelList.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/ReducedFlashing.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/CompletionAchievements.h"
#include "game/level/CompletionSounds.h"
#include "game/level/GameManager.h"
#include "game/level/LevelPackButtonScript.h"
#include "game/level/LevelSelectMenu.h"
#include "game/level/WarpZoneDoneAnimScript.h"
#include "game/platform/DesktopRatingDialog.h"
#include "game/progress/SaveControl.h"

namespace {

// Settings key that holds 1 once the rating offer has been made, which rules out a second one.
constexpr const char* kRateShown = "rateShown";
constexpr const char* kOverEverything = "overEverything";

// Shakes of the board pieces, the camera and the ending pieces.
constexpr int kShakeVibrato = 50;
constexpr float kShakeRandomness = 90;

void Show(qv::GameObject* o, bool show) {
    if (o) o->SetActive(show);
}

// Restarts the object's animator in its current state, from the beginning.
void RestartAnimator(qv::GameObject* o) {
    if (!o) return;
    if (auto* animator = o->GetComponentInChildren<qv::Animator>(true)) {
        std::string state(animator->currentStateName());
        // An animator that reports no current state is left alone.
        if (!state.empty()) animator->Play(state, 0, 0);
    }
}

qv::SpriteRenderer* SpriteOf(qv::GameObject* o) {
    return o ? o->GetComponentInChildren<qv::SpriteRenderer>(true) : nullptr;
}

void Shake(qv::GameObject* o, float duration, float strength, int vibrato) {
    if (!o) return;
    // ShakeScale changes the strength only; duration and vibrato stay as the caller gave them.
    qv::Tweens::ShakePosition(o->transform(), duration, strength * ReducedFlashing::ShakeScale(), vibrato,
                              kShakeRandomness, false, true);
}

App* Catalogue() { return App::Inst(); }
AppBuild* Build() {
    App* app = Catalogue();
    return app ? app->currentBuild : nullptr;
}
LevelList* MainLevels() {
    App* app = Catalogue();
    return app ? app->mainLevels() : nullptr;
}
LevelData* LastMainLevel() {
    LevelList* main = MainLevels();
    return main && !main->GetNormalLevels().empty() ? main->GetLastLevel() : nullptr;
}
// GetOneBeforeLast is asked only when there are two normal levels or more; with fewer, callers get
// null and skip their special case.
LevelData* OneBeforeLast() {
    LevelList* main = MainLevels();
    return main && main->GetNormalLevels().size() >= 2 ? main->GetOneBeforeLast() : nullptr;
}
SaveControl* Store() {
    SaveControl* store = SaveControl::instance ? SaveControl::instance.get() : nullptr;
    if (!store) qv::Log::Warning("No progress store: progress is not kept");
    return store;
}
LevelSelectMenu* Menus() { return LevelSelectMenu::instance ? LevelSelectMenu::instance.get() : nullptr; }
const std::string& ActiveSceneName() { return qv::Engine::Current().scenes.GetActiveScene().name(); }

} // namespace

// ---- Finding the component ----

LevelCompletion& LevelCompletion::For(GameManager& gm) {
    // Finds the component or adds it, so callers can use the result without a null check.
    if (auto* own = gm.gameObject().GetComponent<LevelCompletion>()) return *own;
    return *gm.gameObject().AddComponent<LevelCompletion>();
}

// Null without a live controller; otherwise the component is added when it is missing, as in For.
LevelCompletion* LevelCompletion::Live() {
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    return gm ? &For(*gm) : nullptr;
}

void LevelCompletion::Awake() {
    // A dialog set before this point is kept, and the desktop one is only the fallback.
    if (!ratingDialog) ratingDialog = std::make_shared<DesktopRatingDialog>();
    qv::Ref<LevelCompletion> self(this);
    // A new scene is a new level: its win starts the sequence again.
    sceneLoadedHandler_ = qv::Engine::Current().scenes.sceneLoaded.Add([self](qv::Scene&, qv::LoadSceneMode) {
        if (self) self->winStarted_ = self->winStored_ = false;
    });
}

void LevelCompletion::LateUpdate() {
    // winFrame_ holds the frame in which the per-frame part last ran. If WinSequence has already
    // run it in this frame, a second run would advance the timer twice.
    if (!winStarted_ || winFrame_ == qv::Time::frameCount()) return;
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    // Only the component on the live controller's own object continues the win. changeTierOrScene
    // clears preparedScene, which ends the countdown here while the next scene is on its way.
    if (!gm || &gm->gameObject() != &gameObject() || !gm->tintShown || !gm->preparedScene) return;
    EveryWinFrame(*gm);
}

void LevelCompletion::OnDestroy() {
    if (sceneLoadedHandler_) {
        // The engine may already be gone when the component is destroyed, and then there is no
        // handler list left to remove from.
        if (qv::Engine* engine = qv::Engine::TryCurrent()) engine->scenes.sceneLoaded.Remove(sceneLoadedHandler_);
        sceneLoadedHandler_ = 0;
    }
}

// ---- Helpers ----

bool LevelCompletion::IsLastMainLevel(const GameManager& gm) {
    // This test goes by level number and IsLastMainScene by scene name; both are false when the
    // catalogue has no main levels.
    LevelData* last = LastMainLevel();
    return last && gm.currentLvl == last->levelNum;
}

bool LevelCompletion::IsLastMainScene(const std::string& sceneName) {
    LevelData* last = LastMainLevel();
    return last && sceneName == last->GetSceneName();
}

bool LevelCompletion::LoadScene(const std::string& scene) {
    // Scene names come from content; a name that could reach outside the level folders (or is
    // empty) is refused.
    if (!LevelFile::IsSceneName(scene)) {
        qv::Log::Error("Refusing to load the scene '" + scene + "': not a scene name");
        return false;
    }
    qv::Engine::Current().scenes.LoadScene(scene);
    return true;
}

void LevelCompletion::StoreProgress(GameManager& gm) {
    if (!gm.currentLvlData) return;
    SaveControl* store = Store();
    if (!store) return;
    // The last argument is false because a collectible is being stored, not a win; CheckSave
    // passes true there for a win outside a warp zone.
    store->UpdateSaveStatus(gm.currentLvl, GameManager::strawberryGot, GameManager::warpGot, GameManager::easterGot,
                            GameManager::languageChosen, false);
    store->Save();
}

void LevelCompletion::RefreshLevelSelect(int32_t level) {
    if (LevelSelectMenu* menus = Menus()) menus->pushGoodLevel(level);
}

// ---- The win sequence ----

void LevelCompletion::WinSequence(GameManager& gm) {
    // Call this at most once per frame: the first call of a win does the setup, and each call, the
    // first included, advances the timer.
    LevelCompletion& c = For(gm);
    if (!c.winStarted_) c.FirstWinFrame(gm);
    c.EveryWinFrame(gm);
}

void LevelCompletion::FirstWinFrame(GameManager& gm) {
    winStarted_ = true;
    App* app = Catalogue();
    AppBuild* build = Build();
    LevelList* main = MainLevels();
    const std::string& scene = ActiveSceneName();
    const bool lastLevel = IsLastMainScene(scene);
    // The last main scene alone is not enough: a build without showEndingCutscene gets the
    // ordinary white tint instead of the cinematic.
    const bool ending = lastLevel && build && build->showEndingCutscene;

    // 1.
    GameManager::canDoActions = false;
    // LateUpdate needs this flag to continue the win, and EndingExplosions takes a frame without
    // it as no win at all. Were it unset, that method would clear winStarted_ and the setup would
    // run again.
    gm.tintShown = true;
    // 2 and 3.
    CheckPerfectionistAchievement(gm);
    HouseScript::currentMarkerDelay = 0.8f;
    // 4.
    if (!ending) {
        // A whiteTint function, when set, replaces the controller's own tint. The ending goes
        // without either.
        if (whiteTint) whiteTint(true, TINT_DELAY);
        else gm.showWhiteTint(true, TINT_DELAY);
    }
    // 5.
    Show(gm.restartFlareFx.get(), false);
    if (gm.restartButton) gm.restartButton->SetInteractable(false);
    // 6 and 7.
    FinishedTweens(gm);
    // Pictures are hidden before step 9, which may schedule one of them to appear.
    for (auto& picture : gm.intermission) Show(picture.get(), false);
    // 8.
    gm.powerUpTimeForSceneChange = SCENE_CHANGE_TIME;

    // 9. Intermission.
    if (main) {
        const auto& intermissions = main->GetLevelsWithIntermission();
        for (size_t i = 0; i < intermissions.size(); ++i)
            if (intermissions[i] && intermissions[i]->GetSceneName() == scene) {
                // The position in the list of intermission levels, not the level number, selects
                // the picture. The first match ends the search.
                StartIntermission(gm, static_cast<int>(i));
                break;
            }
    }
    // 10.
    if (ending) {
        CompletionAchievements::CrazyStrawberryAchievement();
        CompletionAchievements::SpaceBabyAchievement();
        StartEnding(gm);
    }
    // 11.
    if (app && app->levelBeforeFakeEnd() && gm.currentLvl == app->levelBeforeFakeEnd()->levelNum) StartFakeEndingShake(gm);

    // The win is stored now rather than at the scene change seconds later, so that quitting
    // during the celebration keeps it. A level held on the level select is not moving on, and
    // stores nothing, as before.
    if (gm.powerUpTimeForSceneChange < HELD_TIME) StoreWin(gm);
}

void LevelCompletion::StoreWin(GameManager& gm) {
    // A warp level's win is the warp of the level it was entered from.
    if (gm.warpzone) GameManager::warpGot = 1;
    // CheckSave reads warpGot, so the flag has to be set before this call.
    CheckSave(gm);
    // Tells changeTierOrScene that the save is done, so it does not store the same win again.
    winStored_ = true;
}

void LevelCompletion::CheckPerfectionistAchievement(GameManager& gm) {
    if (gm.lvlmanager && gm.lvlmanager->allTowers == 5 && !gm.restartUsed)
        CompletionAchievements::UnlockPerfectionistAchievement();
}

void LevelCompletion::FinishedTweens(GameManager& gm) {
    if (!gm.tileset) return;
    for (const Tileset::TileRow& row : gm.tileset->tiles)
        for (const auto& tile : row.row) {
            // The board may have empty cells. A house that also carries a WarpSwitch is passed
            // over below and gets no finishing tween.
            if (!tile) continue;
            HouseScript* house = tile->GetComponentInChildren<HouseScript>();
            if (house && !house->gameObject().GetComponent<WarpSwitch>()) house->MapFinishedTween();
        }
}

// Schedules the picture that belongs to the given intermission position. On the level before the
// last it also counts the strawberries, and if some are missing it holds the player on the level
// select instead of letting the game move on.
void LevelCompletion::StartIntermission(GameManager& gm, int index) {
    LevelList* main = MainLevels();
    LevelData* beforeLast = OneBeforeLast();
    const bool isBeforeLast = beforeLast && ActiveSceneName() == beforeLast->GetSceneName();
    const int32_t total = main ? static_cast<int32_t>(main->GetLevelsWithStrawberry().size()) : 0;
    int32_t found = 0;
    // The count is made only on the scene before the last; elsewhere found stays 0.
    if (isBeforeLast && main) {
        // The list is indexed by level number, and a level past its end counts as not found, so a
        // list shorter than the campaign is fine.
        const std::vector<int32_t>& got = SaveControl::strawberryGot;
        for (const LevelData* level : main->GetLevelsWithStrawberry())
            if (level && level->levelNum >= 0 && static_cast<size_t>(level->levelNum) < got.size() &&
                got[static_cast<size_t>(level->levelNum)] == 1)
                ++found;
    }

    qv::GameObject* picture = nullptr;
    // Positions 0 to 3 have a picture in every case, position 4 only while strawberries are
    // missing. Any other position shows none and adds no waiting time.
    if (index >= 0 && index <= 3) picture = gm.intermission[static_cast<size_t>(index)].get();
    else if (index == 4 && found != total) picture = gm.intermission[4].get();
    if (picture) {
        qv::Ref<qv::GameObject> shown(picture);
        // Made transparent while still hidden, so that the later fade to 1 starts from nothing
        // rather than from a fully visible picture.
        if (qv::SpriteRenderer* sprite = SpriteOf(picture))
            qv::Tweens::Fade(*sprite, 0.0f, 0.05f).SetEase(qv::Ease::OutSine);
        qv::Tweens::NewSequence()
            .AppendInterval(INTERMISSION_SHOW_TIME)
            .AppendCallback([shown] {
                if (!shown) return;
                shown->SetActive(true);
                RestartAnimator(shown.get());
                if (qv::SpriteRenderer* sprite = SpriteOf(shown.get()))
                    qv::Tweens::Fade(*sprite, 1.0f, 0.25f).SetEase(qv::Ease::OutSine);
            })
            .SetTarget(&gameObject());
        // Added right away rather than in the callback, so the scene change already waits for the
        // picture.
        gm.powerUpTimeForSceneChange += INTERMISSION_TIME;
    }

    if (beforeLast && gm.currentLvl == beforeLast->levelNum) {
        CompletionAchievements::WhatNowAchievement();
        if (found != total) HoldOnLevelSelect(gm, found, total);
    }
}

void LevelCompletion::HoldOnLevelSelect(GameManager& gm, int32_t found, int32_t total) {
    CompletionSounds::VolumeMusic(0);
    musicVolume = 0;
    // Puts the scene change out of practical reach. FirstWinFrame reads the same field afterwards
    // and skips the save once it is at HELD_TIME or more, and the per-frame part skips its music
    // fade on the same test.
    gm.powerUpTimeForSceneChange += 999999.0f;
    // The callbacks run seconds later, so they hold a Ref and test it instead of trusting the
    // reference passed in.
    qv::Ref<GameManager> controller(&gm);
    // With 41 of 50 found, the label reads "41 / 50".
    const std::string count = std::to_string(found) + " / " + std::to_string(total);
    qv::Tweens::NewSequence()
        .InsertCallback(STRAWBERRY_COUNT_TIME,
                        [controller, count] {
                            if (!controller || !controller->textStrawberriesFinal) return;
                            qv::GameObject* text = controller->textStrawberriesFinal.get();
                            text->SetActive(true);
                            if (auto* label = text->GetComponentInChildren<qv::Text>(true)) label->SetText(count);
                        })
        .InsertCallback(HELD_LEVEL_SELECT_TIME,
                        [controller] {
                            if (!controller) return;
                            controller->canHideOptions = false;
                            GameManager::levelSelectPage = HELD_LEVEL_SELECT_PAGE;
                            // While allPowered is set, NextScene turns away a call that is not a
                            // win; clearing it lifts that block for the held player.
                            controller->allPowered = false;
                            if (LevelSelectMenu* menus = Menus()) {
                                menus->ShowLevels();
                                menus->ChangeLevelsSortingLayer(kOverEverything);
                                menus->pushGoodLevel(controller->currentLvl);
                            }
                        })
        .SetTarget(&gameObject());
}

void LevelCompletion::StartFakeEndingShake(GameManager& gm) {
    qv::Ref<GameManager> controller(&gm);
    qv::Tweens::NewSequence()
        .InsertCallback(2.0f,
                        [controller] {
                            if (!controller) return;
                            // Board, left panel, ground and camera shake together from 2 s to 7 s
                            // after the win, each only if it exists.
                            if (controller->tileset) Shake(&controller->tileset->gameObject(), 5, 0.2f, kShakeVibrato);
                            Shake(controller->leftPanel.get(), 5, 0.2f, kShakeVibrato);
                            if (controller->ground) Shake(&controller->ground->gameObject(), 5, 0.2f, kShakeVibrato);
                            if (qv::Camera* camera = qv::Camera::main())
                                Shake(&camera->gameObject(), 5, 0.2f, kShakeVibrato);
                        })
        .SetTarget(&gameObject());
    // Unlocked at the win itself, not with the shake two seconds later.
    CompletionAchievements::UnlockRocketAchievement();
}

void LevelCompletion::EveryWinFrame(GameManager& gm) {
    winFrame_ = qv::Time::frameCount();
    // The last main level gets neither the win sound nor the music fade below; the ending, where
    // it runs, sets the music itself.
    const bool lastLevel = IsLastMainLevel(gm);
    // 1.
    if (gm.timer > WIN_SOUND_TIME && !gm.playedWin && !lastLevel) {
        if (gm.warpzone && gm.warpdoneanim) {
            gm.warpdoneanim->SetActive(true);
            if (auto* badge = gm.warpdoneanim->GetComponent<WarpZoneDoneAnimScript>()) badge->Do();
        }
        // Keeps the sound and the warp badge to a single start, since this branch is reached again
        // in the following frames.
        gm.playedWin = true;
        CompletionSounds::PlayWinLevel();
    }
    // 2.
    gm.timer += qv::Time::deltaTime();
    // 3.
    const float T = gm.powerUpTimeForSceneChange;
    if (T < HELD_TIME && !lastLevel) {
        // The fade is done well before the scene changes. With T = 8 the volume is 2 minus the
        // timer: 1.5 at half a second, 1 after one second and 0 from two seconds on. musicVolume
        // records the same value capped at 1.
        const float volume = std::max(0.0f, T * 0.25f - gm.timer);
        CompletionSounds::VolumeMusic(volume);
        musicVolume = std::min(1.0f, volume);
    }
    // 4.
    if (gm.timer >= T) {
        Show(gm.textStrawberriesFinal.get(), false);
        for (auto& picture : gm.intermission) Show(picture.get(), false);
        changeTierOrScene(gm);
        // Without this reset the test above would pass again in the next call and move on a second
        // time, for example when the player has been left on the level select.
        gm.timer = 0;
    }
}

// ---- The ending cinematic ----

std::shared_ptr<const qv::TimelineAsset> LevelCompletion::EndingTimeline(size_t houseCount) {
    // A million seconds stands for no end: the clips that reach it stay on for the rest of the
    // cinematic.
    constexpr double kHold = 1e6;
    auto timeline = std::make_shared<qv::TimelineAsset>();
    timeline->name = "ending";
    timeline->wrap = qv::TimelineWrap::Hold;
    timeline->declaredDuration = kHold;
    auto track = [&](std::string name, std::vector<qv::TimelineClip> clips) {
        qv::TimelineTrack t;
        t.name = std::move(name);
        t.clips = std::move(clips);
        timeline->tracks.push_back(std::move(t));
    };
    track("spaceBaby", {{1.2, kHold}});
    track("spaceBabyOverlay", {{1.2, kHold}});
    // The windows last three seconds each and start at the times of the picture callbacks in
    // StartEnding. ShowEndingPicture hides its picture after the same three seconds, so a time
    // changed here must be changed in both places.
    track("endingAnimOverlay", {{10, 13}, {25.5, 28.5}, {40, 43}, {50, 53}});
    track("intermission0", {{10, 13}});
    track("intermission1", {{25.5, 28.5}});
    track("intermission2", {{40, 43}});
    track("intermission3", {{50, 53}});
    // The names house0, house1 and so on must match those bound in StartEnding, and the 2.7 s end
    // matches the callback there that hides the houses.
    for (size_t i = 0; i < houseCount; ++i) track("house" + std::to_string(i), {{0, 2.7}});
    return timeline;
}

qv::TimelinePlayer* LevelCompletion::endingPlayer() const {
    return endingPlayer_ ? endingPlayer_.get() : nullptr;
}

void LevelCompletion::StartEnding(GameManager& gm) {
    // Ends an earlier run first, so two sequences do not move the same objects.
    StopEnding();
    // What shows and hides when: the timeline.
    qv::TimelinePlayer* player = gameObject().GetComponent<qv::TimelinePlayer>();
    if (!player) player = gameObject().AddComponent<qv::TimelinePlayer>();
    endingPlayer_ = player;
    // One house track is made per entry of gm.houses, and the loop below binds the same number.
    player->SetTimeline(EndingTimeline(gm.houses.size()));
    player->Bind("spaceBaby", gm.spaceBaby.get());
    player->Bind("spaceBabyOverlay", gm.spaceBabyOverlay ? &gm.spaceBabyOverlay->gameObject() : nullptr);
    player->Bind("endingAnimOverlay", gm.endingAnimOverlay.get());
    for (size_t i = 0; i < 4; ++i) player->Bind("intermission" + std::to_string(i), gm.intermission[i].get());
    for (size_t i = 0; i < gm.houses.size(); ++i) player->Bind("house" + std::to_string(i), gm.houses[i].get());
    player->Play();

    // What moves, scales, fades, shakes and sounds: a sequence timed from the win.
    for (size_t i = 0; i < 4; ++i) Shake(gm.intermission[i].get(), 80, 20, kShakeVibrato);
    qv::Ref<GameManager> controller(&gm);
    qv::Ref<LevelCompletion> self(this);
    // The handle is kept so that StopEnding can cancel callbacks still to come when the level is
    // left early.
    endingSequence_ =
        qv::Tweens::NewSequence()
            .InsertCallback(1.2f,
                            [controller, self] {
                                if (!controller) return;
                                GameManager& g = *controller;
                                CompletionSounds::VolumeMusic(0);
                                if (self) self->musicVolume = 0;
                                CompletionSounds::PlayEndingBaby();
                                Show(g.spaceBaby.get(), true);
                                RestartAnimator(g.spaceBaby.get());
                                if (g.spaceBabyOverlay) {
                                    g.spaceBabyOverlay->gameObject().SetActive(true);
                                    // The fade begins at 1.2 s and ends at 56.2 s, after the last
                                    // picture has gone at 53 s.
                                    qv::Tweens::Fade(*g.spaceBabyOverlay, 1.0f, 55.0f);
                                }
                                // EndingExplosions counts this down while the baby is visible, so
                                // the first explosion comes about a second after it appears.
                                g.timerExplode = 1;
                                // The extra time is added only now, so SCENE_CHANGE_TIME has to
                                // leave more than 1.2 s; otherwise the scene would change before
                                // the cinematic begins.
                                g.powerUpTimeForSceneChange += ENDING_TIME;
                                if (g.tileset) Shake(&g.tileset->gameObject(), 70, 0.2f, kShakeVibrato);
                                Shake(g.leftPanel.get(), 70, 0.2f, kShakeVibrato);
                                if (g.ground) Shake(&g.ground->gameObject(), 70, 0.2f, kShakeVibrato);
                                if (qv::Camera* camera = qv::Camera::main())
                                    Shake(&camera->gameObject(), 70, 0.2f, kShakeVibrato);
                            })
            .InsertCallback(2.7f,
                            [controller] {
                                if (!controller) return;
                                for (auto& house : controller->houses) Show(house.get(), false);
                            })
            .InsertCallback(10.0f, [self, controller] { if (self && controller) self->ShowEndingPicture(*controller, 0, 400, false); })
            .InsertCallback(12.0f,
                            [controller] {
                                // Runs from 12 s to 49.5 s and so is over before the last picture,
                                // at 50 s, moves the baby down.
                                if (controller) Shake(controller->spaceBaby.get(), 37.5f, 10, 70);
                            })
            .InsertCallback(25.5f, [self, controller] { if (self && controller) self->ShowEndingPicture(*controller, 1, 800, false); })
            .InsertCallback(40.0f,
                            [self, controller] {
                                if (!self || !controller) return;
                                // Stops the random explosions of EndingExplosions from 40 s on.
                                controller->OkKoniecKonca = true;
                                self->ShowEndingPicture(*controller, 2, 1600, false);
                            })
            .InsertCallback(50.0f, [self, controller] { if (self && controller) self->ShowEndingPicture(*controller, 3, 2400, true); })
            .SetTarget(&gameObject());
}

// Shows one of the four pictures for three seconds while the baby grows to the given scale within
// half a second. The index must be 0 to 3, because it is used without a check. moveDown marks the
// last picture, which also lowers the baby and shakes it afterwards.
void LevelCompletion::ShowEndingPicture(GameManager& gm, int index, float scale, bool moveDown) {
    Show(gm.endingAnimOverlay.get(), true);
    if (gm.spaceBaby) {
        qv::Transform& baby = gm.spaceBaby->transform();
        qv::Tweens::ScaleTo(baby, scale, 0.5f);
        if (moveDown) {
            // Only the height changes; x and z are taken from where the baby is at this moment.
            qv::Vec3 p = baby.position();
            qv::Tweens::Move(baby, {p.x, -0.35f, p.z}, 0.5f);
        }
    }
    qv::GameObject* picture = gm.intermission[static_cast<size_t>(index)].get();
    Show(picture, true);
    RestartAnimator(picture);
    qv::Ref<GameManager> controller(&gm);
    qv::Ref<qv::GameObject> shown(picture);
    qv::Tweens::NewSequence()
        .AppendInterval(3.0f)
        .AppendCallback([controller, shown, moveDown] {
            if (!controller) return;
            Show(controller->endingAnimOverlay.get(), false);
            Show(shown.get(), false);
            // Starts when the last picture goes at 53 s and lasts until 58 s, well after the
            // half-second move has finished.
            if (moveDown) Shake(controller->spaceBaby.get(), 5, 13, 70);
        })
        .SetTarget(&gameObject());
}

void LevelCompletion::StopEnding() {
    // The sequence goes before the player, so none of its later callbacks can switch objects on
    // again after the timeline has stopped.
    if (endingSequence_) endingSequence_.Kill();
    endingSequence_ = {};
    if (endingPlayer_ && endingPlayer_->isPlaying()) endingPlayer_->Stop();
}

void LevelCompletion::EndingExplosions(GameManager& gm) {
    // Any frame that is not part of a win readies the next win's first frame.
    if (!gm.tintShown) {
        // Looks the component up without adding one, unlike For, because this branch also runs in
        // ordinary frames of levels that were never won.
        if (auto* c = gm.gameObject().GetComponent<LevelCompletion>()) c->winStarted_ = c->winStored_ = false;
        return;
    }
    App* app = Catalogue();
    if (!app || !app->final || gm.currentLvl != app->final->levelNum) return;
    // Explosions need the baby on screen and end once OkKoniecKonca is set.
    if (!gm.spaceBaby || !gm.spaceBaby->activeInHierarchy() || gm.OkKoniecKonca) return;
    gm.timerExplode -= qv::Time::deltaTime();
    if (gm.timerExplode > 0) return;
    if (gm.towerspawner && gm.towerspawner->towerExplosion) {
        qv::Vec3 at{qv::Random::Range(-3.0f, 3.0f), qv::Random::Range(-2.0f, 2.0f), 0};
        qv::Object::Instantiate(*gm.towerspawner->towerExplosion, nullptr, at);
    }
    // The sound plays even when there is no explosion object to create.
    CompletionSounds::PlayDestroy();
    // The random part makes the rhythm uneven: a timeExplode of 0.5 would give gaps between 0.4
    // and 0.55 s.
    gm.timerExplode = gm.timeExplode + qv::Random::Range(-0.1f, 0.05f);
}

// ---- Moving on ----

void LevelCompletion::changeTierOrScene(GameManager& gm) {
    gm.preparedScene = false;
    StopEnding();
    // Covers a win that was not stored in the first frame. It must come before the warp block,
    // because CheckSave reads both warpzone and currentLvl, which that block changes.
    if (!winStored_) CheckSave(gm);
    if (gm.warpzone) {
        GotWarp();
        gm.warpzone = false;
        // Lowered after the saves, which need the unlowered number: a warp won as level 13 is
        // stored under 13, and NextScene then works with 12.
        gm.currentLvl -= 1;
    }
    // Inside a pack the next position follows, and ClickedPackLevel itself notices when the pack
    // has run out. Otherwise the main campaign goes on.
    if (gm.currentLvlPack != App::LevelPack::UNDEFINED) ClickedPackLevel(gm, gm.currentLvlPack, gm.currentSpecialLvl + 1);
    else NextScene(gm, true, false);
}

void LevelCompletion::CheckSave(GameManager& gm) {
    // A level opened by file has no place in the campaign: its win stores nothing.
    if (!gm.currentLvlData) return;
    SaveControl* store = Store();
    if (!store) return;
    if (gm.currentLvlPack != App::LevelPack::UNDEFINED) {
        // currentSpecialLvl counts from 0, so winning the first level of a pack stores 1.
        store->UpdateSaveStatusPack(gm.currentLvlPack, gm.currentSpecialLvl + 1, GameManager::languageChosen);
    } else {
        store->UpdateSaveStatus(gm.currentLvl, GameManager::strawberryGot, GameManager::warpGot, GameManager::easterGot,
                                GameManager::languageChosen, !gm.warpzone);
    }
    store->Save();
}

void LevelCompletion::NextScene(GameManager& gm, bool wonLvl, bool /*warpzone*/) {
    // A call that is not a win, such as a skip, is refused while allPowered is set; a won level
    // goes through regardless.
    if (!wonLvl && gm.allPowered) return;
    App* app = Catalogue();
    LevelList* main = MainLevels();
    LevelData* last = LastMainLevel();
    const std::string scene = ActiveSceneName();

    LevelData* beforeFakeEnd = app ? app->levelBeforeFakeEnd() : nullptr;
    // The level before the fake ending leads there instead of to its successor, unless it is also
    // the last main level. If the catalogue has no fake ending, the player stays where they are.
    if (beforeFakeEnd && scene == beforeFakeEnd->GetSceneName() && !IsLastMainScene(scene)) {
        if (app->fakeEnd) LoadScene(app->fakeEnd->GetSceneName());
        else qv::Log::Error("The catalogue has no fake ending to show after '" + scene + "'");
        return;
    }

    // The final level, behind the finale buttons, comes after the whole campaign: won, it
    // ends on the end screen as the last main level does, whatever its number.
    const bool finalLevel = app && app->final && scene == app->final->GetSceneName();
    // Besides ordinary levels, this branch takes the case of a catalogue without main levels,
    // which then ends in the error below.
    if (!finalLevel && (!last || gm.currentLvl != last->levelNum)) {
        if (GameManager::IS_MOBILE) OfferRating(gm);
        LevelData* next = nullptr;
        if (main) {
            // A warp level is followed by the normal level that carries its own number, since it
            // is looked up by number; other levels ask for the successor of their scene.
            if (gm.currentLvlData && gm.currentLvlData->isWarpLevel) next = main->GetNormalLevel(gm.currentLvlData->levelNum);
            else next = main->GetNextLevel(scene);
        }
        if (!next) {
            // A content fault: the won scene has no main-campaign level after it. The player
            // stays, and can pick a level on the level select.
            qv::Log::Error("No level to play after '" + scene + "'");
            gm.canHideOptions = true;
            if (LevelSelectMenu* menus = Menus()) menus->ShowLevels();
            return;
        }
        LoadScene(next->GetSceneName());
        CompletionSounds::VolumeMusic(0);
        musicVolume = 0;
        return;
    }

    // The end screen has to be earned: leaving the last or the final level without a win loads
    // nothing.
    if (!wonLvl) return;
    // With a last main level numbered 60, currentLvl becomes 61 whichever of the two levels was
    // won.
    if (last) gm.currentLvl = last->levelNum;
    gm.currentLvl += 1;
    CompletionSounds::VolumeMusic(1);
    musicVolume = 1;
    if (app && app->end()) LoadScene(app->end()->GetSceneName());
    else qv::Log::Error("The catalogue's build has no end scene");
}

void LevelCompletion::OfferRating(GameManager& gm) {
    // Counted down before the other checks. Once it has reached 0 it stays there or below, so an
    // offer held back by a later check is tried again after the next level.
    gm.ratePromptCountdown -= 1;
    if (gm.ratePromptCountdown > 0) return;
    qv::Settings& settings = qv::Settings::Current();
    if (settings.GetInt(kRateShown, 0) == 1) return;
    LevelList* main = MainLevels();
    // No offer right before a level that has a warp: with a warp in level 13, the call made at
    // level 12 returns here.
    if (main)
        for (const LevelData* level : main->GetLevelsWithWarp())
            if (level && level->levelNum == gm.currentLvl + 1) return;
    App* app = Catalogue();
    LevelData* beforeFakeEnd = app ? app->levelBeforeFakeEnd() : nullptr;
    // Nor is there an offer on the level before the fake ending, or in a catalogue without one.
    if (!beforeFakeEnd || beforeFakeEnd->levelNum == gm.currentLvl) return;
    // Stored before the dialog opens, so quitting while it is on screen still counts as having
    // been asked.
    settings.SetInt(kRateShown, 1);
    settings.Save();
    if (ratingDialog) ratingDialog->Open(RatingTexts());
}

RatingPrompt LevelCompletion::RatingTexts() {
    using L = LanguageManager;
    // The texts are given by position and have the same type, so a swapped pair would still
    // compile and end up on the wrong button.
    return {L::GetTranslated(TextKey::ratePromptTitle), L::GetTranslated(TextKey::ratePromptMessage),
            L::GetTranslated(TextKey::ratePromptOkay), L::GetTranslated(TextKey::ratePromptLater),
            L::GetTranslated(TextKey::ratePromptNo)};
}

// ---- Packs ----

void LevelCompletion::ClickedPackLevel(GameManager& gm, App::LevelPack targetPack, int32_t which) {
    // Choosing the level that is already being played does nothing, so it is not loaded again.
    if (targetPack == gm.currentLvlPack && which == gm.currentSpecialLvl) return;
    App* app = Catalogue();
    LevelList* pack = app ? app->GetPackLevels(targetPack) : nullptr;
    if (!pack) return;
    // Has to come before the size test below: cast to size_t, -1 becomes a huge number and would
    // pass for a finished pack.
    if (which < 0) {
        qv::Log::Error("No pack position " + std::to_string(which) + " in pack " + App::LevelPackName(targetPack));
        return;
    }
    LevelSelectMenu* menus = Menus();
    // In a pack of ten levels the positions are 0 to 9, so the 10 passed on after the last win
    // lands here.
    if (static_cast<size_t>(which) >= pack->GetNormalLevels().size()) {
        // The pack is finished: its trophy, and the player stays on the level select.
        CompletionSounds::VolumeMusic(0);
        For(gm).musicVolume = 0;
        gm.canHideOptions = false;
        if (menus) menus->ShowLevels();
        For(gm).ScaleInTrophy();
        // The achievement goes by the pack the player was in, not by targetPack; outside a pack
        // there is none.
        switch (gm.currentLvlPack) {
        case App::LevelPack::WINTER: CompletionAchievements::WinterWonAchievement(); break;
        case App::LevelPack::HOUSE_BUILDING: CompletionAchievements::HouseBuildingWonAchievement(); break;
        case App::LevelPack::TILE_SHIFTING: CompletionAchievements::TileShiftingWonAchievement(); break;
        case App::LevelPack::UNDEFINED: break;
        }
        if (menus) menus->ChangeLevelsSortingLayer(kOverEverything);
        return;
    }
    // LevelBackground::Prepare reads this flag for its winter looks, so it is set before the scene
    // is loaded.
    if (targetPack == App::LevelPack::WINTER) gm.onWinterStage = true;
    // Changed only after the checks above, so a refused choice or a finished pack leaves the
    // current position untouched.
    gm.currentLvlPack = targetPack;
    gm.currentSpecialLvl = which;
    qv::Log::Info("ClickLevelWINTER: " + std::to_string(which) + " pack: " + App::LevelPackName(targetPack));
    if (LevelData* level = pack->GetNormalLevelByIndex(which)) LoadScene(level->GetSceneName());
    if (menus) menus->updatePackButtonsLevels(targetPack);
    CompletionSounds::VolumeMusic(0);
    For(gm).musicVolume = 0;
    gm.Reset();
}

void LevelCompletion::ScaleInTrophy() {
    LevelSelectMenu* menus = Menus();
    if (!menus || !menus->trophy) return;
    qv::Ref<qv::GameObject> trophy = menus->trophy;
    qv::Ref<qv::GameObject> notWon = menus->trophyNotWon;
    qv::Transform& t = trophy->transform();
    // The trophy is brought to scale 100 first and shown at 0.27 s, when the picture for not
    // having won goes. It then overshoots to 200 and settles at 140, 1.97 s after the start.
    qv::Tweens::NewSequence()
        .Append(qv::Tweens::ScaleTo(t, 100, 0.27f))
        .AppendCallback([trophy, notWon] {
            Show(notWon.get(), false);
            Show(trophy.get(), true);
            CompletionSounds::PlayCover();
        })
        .Append(qv::Tweens::ScaleTo(t, 200, 0.2f).SetEase(qv::Ease::OutCubic))
        .AppendCallback([] { CompletionSounds::PlayFinal(); })
        .Append(qv::Tweens::ScaleTo(t, 140, 1.5f).SetEase(qv::Ease::InCubic))
        .SetTarget(trophy.get());
}

// ---- Collectibles and warps ----

void LevelCompletion::GotStrawberry(GameManager& gm) {
    GameManager::strawberryGot = 1;
    // Read directly rather than through Store, because StoreProgress below already logs the
    // warning about a missing store.
    SaveControl* store = SaveControl::instance ? SaveControl::instance.get() : nullptr;
    // Must be counted before StoreProgress; the difference afterwards tells a new strawberry from
    // one found earlier.
    const int32_t before = store ? store->CountStrawberries() : 0;
    StoreProgress(gm);
    RefreshLevelSelect(gm.currentLvl);
    App* app = Catalogue();
    AppBuild* build = Build();
    if (!store || !app || !build) return;
    const int32_t a = store->CountStrawberries();
    // A strawberry found before (a level played again, a resumed level built again) adds
    // nothing: no pack opens for it a second time.
    if (a == before) return;
    for (App::LevelPack pack : AllValues(App::LevelPack{})) {
        if (pack == App::LevelPack::UNDEFINED || !app->LevelPackActive(pack)) continue;
        // The count has to equal the threshold, not merely reach it: with a threshold of 10, going
        // from 9 to 10 opens the pack, and going from 10 to 11 does not open it again.
        if (build->GetStrawToUnlockPack(static_cast<int32_t>(pack)) != a) continue;
        if (LevelSelectMenu* menus = Menus()) {
            menus->ShowLevels();
            if (LevelPackButtonScript* button = menus->GetPackButton(pack)) button->ShowButton();
        }
    }
    // Here reaching the number is enough, so the call is repeated for each new strawberry beyond
    // it.
    if (a >= app->freeganinAchievementStrawberries) CompletionAchievements::FreeganinAchievement();
}

void LevelCompletion::GotWarp() {
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    if (!gm) {
        qv::Log::Error("Missing GameManager");
        return;
    }
    // The flag is static and StoreProgress passes it on to the save, so it has to be set first.
    // GotEaster follows the same order.
    GameManager::warpGot = 1;
    StoreProgress(*gm);
    gm->warpzone = false;
}

void LevelCompletion::GotEaster() {
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    if (!gm) {
        qv::Log::Error("Missing GameManager");
        return;
    }
    GameManager::easterGot = 1;
    StoreProgress(*gm);
    RefreshLevelSelect(gm->currentLvl);
}

void LevelCompletion::JumpWarp(int32_t sceneWarpNumber) {
    GameManager* gm = GameManager::instance ? GameManager::instance.get() : nullptr;
    if (!gm) {
        qv::Log::Error("Missing GameManager");
        return;
    }
    LevelList* main = MainLevels();
    LevelData* warp = main ? main->GetWarpWithLvlNum(sceneWarpNumber) : nullptr;
    // An unknown number leaves the player in the current level, with warpzone untouched.
    if (!warp) {
        qv::Log::Error("No warp level with number " + std::to_string(sceneWarpNumber));
        return;
    }
    For(*gm).Warp(*gm, warp->GetSceneName());
}

void LevelCompletion::Warp(GameManager& gm, const std::string& scene) {
    // Set before the load because the new level's background and warp music depend on it, as does
    // the way its win is stored later.
    gm.warpzone = true;
    CompletionSounds::VolumeMusic(0);
    musicVolume = 0;
    qv::Log::Info("Warping to " + scene);
    LoadScene(scene);
}

bool LevelCompletion::ShouldStartWarpCutscene(const GameManager& gm) {
    if (!gm.tileset) return false;
    App* app = Catalogue();
    LevelData* minLevel = app ? app->minLvlToUnlockWarp() : nullptr;
    // Without a catalogue or a minimum level the cutscene stays off, as it does below that level's
    // number.
    if (!minLevel || gm.currentLvl < minLevel->levelNum) return false;
    // A switch counts even when its first frame has already put it away.
    return gm.tileset->gameObject().GetComponentInChildren<WarpSwitch>(true) != nullptr;
}
