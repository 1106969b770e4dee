/*
 * Dresses the title screen from the current build's settings, then waits for one press that either
 * quits or starts the game. Start sets the camera or screen size and applies the build's tooltip,
 * background and flickering screen. Update sets loadingScene on the first start press and leaves
 * the rest to the StartGame routine.
 */
#include "game/scenes/TitleScreenScript.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/App.h"
#include "game/content/AppBuild.h"
#include "game/platform/AndroidTvChecker.h"
#include "game/scenes/ScreenMode.h"
#include "game/scenes/StartInput.h"

// Up to an aspect of 2.039 the half height stays 3.6; beyond that it shrinks so the half width
// stays near 7.34. An aspect of 2.4 gives about 3.06.
float TitleScreenScript::TvHalfHeight(float aspect) { return 3.6f * std::min(1.0f, 2.039f / aspect); }

void TitleScreenScript::Start() {
    if (!app) app = App::Inst();
    if (AndroidTvChecker::IsAndroidOrFireTv()) {
        if (cam && qv::Screen::height() > 0)
            cam->orthographicSize =
                TvHalfHeight(static_cast<float>(qv::Screen::width()) / static_cast<float>(qv::Screen::height()));
    } else {
        ScreenMode::Picture600High();
    }
    AppBuild* build = app ? app->currentBuild : nullptr;
    // The tooltip exists only when the build names a template that is found, which is why
    // StartGame tests it.
    if (build && !build->tooltipTitleSceen.empty())
        if (auto tpl = qv::Engine::Current().System<qv::ContentLibrary>().FindTemplate(build->tooltipTitleSceen))
            tooltip = qv::Object::Instantiate(*tpl, holderTooltip.get());
    if (flickeringScreen) flickeringScreen->SetActive(build && build->showTitleScreenFlickeringScreen);
    if (bg && build && !build->titleScreenBG.empty())
        if (const qv::Sprite* sprite = qv::SpriteAtlas::Current().Find(build->titleScreenBG)) bg->SetSprite(sprite);
}

void TitleScreenScript::Update() {
    // After a start press nothing more is read, Back included, so StartGame runs once.
    if (loadingScene) return;
    if (StartInput::BackPressed()) {
        if (!quitting) {
            quitting = true;
            qv::Application::Quit();
        }
        // Back wins over a start press in the same frame.
        return;
    }
    if (StartInput::PlacePressed() || StartInput::PointerPressed()) {
        loadingScene = true;
        StartRoutine(StartGame());
    }
}

qv::Routine TitleScreenScript::StartGame() {
    if (clickedStart) clickedStart->Play();
    if (music) music->Stop();
    if (loadingScreen) loadingScreen->SetActive(true);
    if (tooltip) tooltip->SetActive(false);
    // The loading picture is switched on before this wait so that it is already up when loading
    // begins.
    co_await qv::Wait{START_DELAY};
    qv::SceneManager& scenes = qv::Engine::Current().scenes;
    // The target is found by position, so the loader must directly follow the title in the build
    // order.
    scenes.LoadSceneAsync(scenes.GetActiveScene().buildIndex() + 1);
}
