#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class AudioSource;
class Camera;
class SpriteRenderer;
}
class App;

// The title screen: waits for a press (the place action, a click or a touch), then plays the
// start sound, shows the loading picture and a second later loads the scene after it in the
// build, the loader. Escape (Back) on the title quits.
class TitleScreenScript : public qv::Component {
public:
    static constexpr float START_DELAY = 1.0f;

    App* app = nullptr;
    qv::Ref<qv::GameObject> holderTooltip;
    qv::Ref<qv::GameObject> tooltip;
    qv::Ref<qv::SpriteRenderer> bg;
    qv::Ref<qv::GameObject> flickeringScreen;
    qv::Ref<qv::GameObject> loadingScreen;
    bool loadingScene = false;
    qv::Ref<qv::AudioSource> clickedStart;
    qv::Ref<qv::AudioSource> music;
    qv::Ref<qv::Camera> cam;
    bool quitting = false;

    // The title camera's half height on a TV box of that screen shape.
    static float TvHalfHeight(float aspect);

    void Start() override;
    void Update() override;

private:
    qv::Routine StartGame();
};
