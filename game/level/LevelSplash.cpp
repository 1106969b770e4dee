/*
 * Shows the splash that names a level, or retires one already on screen. Show looks for a live
 * splash before it makes one, then fades that splash out, makes one with the start sound, or
 * replaces what is there. New splashes are copied from the controller's template and their
 * background is sized to the screen.
 */
#include "game/level/LevelSplash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSounds.h"
#include "game/scenes/YearSplashScript.h"

namespace {

YearSplashScript* ActiveSplash() { return qv::GameObject::FindObjectOfType<YearSplashScript>(); }

float WorldWidth() {
    // The orthographic size is half the view's height, so size 3 on a 1600 by 800 screen gives 2 *
    // 3 * 1600 / 800 = 12 units. A zero screen height skips the division and counts the view as
    // square.
    const qv::Camera* camera = qv::Camera::main();
    const float half = camera ? camera->orthographicSize : 3.0f;
    const int h = qv::Screen::height();
    return h > 0 ? 2.0f * half * static_cast<float>(qv::Screen::width()) / static_cast<float>(h) : 2.0f * half;
}

YearSplashScript* MakeSplash(GameManager& gm) {
    // Without a template the result is null, and Show then neither plays the start sound nor shows
    // a name.
    if (!gm.splash) return nullptr;
    qv::GameObject* made = qv::Object::Instantiate(*gm.splash);
    auto* splash = made->GetComponent<YearSplashScript>();
    if (splash && splash->bg) splash->bg->transform().SetLocalScale({WorldWidth() + 6, 12, 0});
    return splash;
}

} // namespace

void LevelSplash::Show(GameManager& gm, bool fromStart, const std::string& name) {
    YearSplashScript* existing = ActiveSplash();
    if (fromStart) {
        if (existing) {
            if (auto* bg = existing->bg ? existing->bg->GetComponent<qv::SpriteRenderer>() : nullptr)
                qv::Tweens::Fade(*bg, 0.0f, LOADING_FADE_TIME).SetEase(qv::Ease::InSine);
            // Its words go with it.
            for (qv::Text* text : existing->gameObject().GetComponentsInChildren<qv::Text>())
                qv::Tweens::Fade(*text, 0.0f, LOADING_FADE_TIME).SetEase(qv::Ease::InSine);
            qv::Ref<qv::GameObject> old(&existing->gameObject());
            // The delay of 2.5 outlasts the 2.0 fade, so the splash has faded out before it is
            // destroyed and the music starts.
            gm.Invoke("RetireLoadingSplash", LOADING_MUSIC_DELAY, [old] {
                LevelSounds::PlayMusic();
                LevelSounds::RestoreMusic();
                if (old) qv::Object::Destroy(old.get());
            });
            return;
        }
        if (YearSplashScript* splash = MakeSplash(gm)) {
            LevelSounds::PlayStartLevel();
            splash->ShowSplash(name);
        }
        return;
    }
    if (existing) qv::Object::Destroy(&existing->gameObject());
    if (YearSplashScript* splash = MakeSplash(gm)) splash->ShowSplash(name);
}
