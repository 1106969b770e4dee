/*
 * Plays a timed sequence while listening for input in each frame. Start schedules ShowEndText,
 * which in turn schedules GoToPaintedLevel, so the backdrop goes about 6 seconds after Start (0.5
 * + 5.5). Input does not wait for either step: GoNext can leave at once.
 */
#include "game/scenes/FakeEndScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/content/App.h"
#include "game/content/LevelData.h"
#include "game/scenes/EndingScreen.h"
#include "game/scenes/StartInput.h"

void FakeEndScript::Start() {
    EndingScreen::RemoveCarriedCamera("Main Camera");
    Invoke("ShowEndText", TEXT_DELAY, [this] { ShowEndText(); });
}

void FakeEndScript::ShowEndText() {
    qv::Log::Info("Showing end text");
    if (EndingScreen::SoundOn() && finalWin) finalWin->Play();
    if (endbg) qv::Tweens::Fade(*endbg, 0.0f, BACKGROUND_FADE_TIME);
    if (star) star->Play(star->currentStateName(), 0, 0);
    Invoke("GoToPaintedLevel", PAINTED_DELAY, [this] { GoToPaintedLevel(); });
}

void FakeEndScript::GoToPaintedLevel() {
    if (EndingScreen::SoundOn() && light) light->Play();
    qv::Log::Info("Going to painted lvl");
    if (starandbg) starandbg->SetActive(false);
}

void FakeEndScript::Update() {
    if (EndingScreen::TappedTapTower()) GoNext();
    // When one press satisfies both checks, the second GoNext returns early on leaving_.
    if (StartInput::PlacePressed()) GoNext();
}

void FakeEndScript::GoNext() {
    if (leaving_) return;
    App* app = App::Inst();
    LevelData* next = app ? app->levelAfterFakeEnd() : nullptr;
    if (!next) {
        qv::Log::Error("The catalogue names no level after the fake ending");
        return;
    }
    // Set only once a next level is found, so after a failed lookup a later press tries again.
    leaving_ = true;
    EndingScreen::LoadLevelScene(next->GetSceneName());
}
