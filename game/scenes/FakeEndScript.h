#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace qv {
class Animator;
class AudioSource;
class SpriteRenderer;
}

// The fake ending after the rocket level: the white fades off a rising star, and after a while
// the star and its backdrop give way to the painted level; a tap on the tower (or the place
// action) goes on to the level after the fake ending.
class FakeEndScript : public qv::Component {
public:
    static constexpr float TEXT_DELAY = 0.5f;
    static constexpr float BACKGROUND_FADE_TIME = 2.0f;
    static constexpr float PAINTED_DELAY = 5.5f;

    qv::Ref<qv::Animator> star;
    qv::Ref<qv::SpriteRenderer> endbg;
    qv::Ref<qv::GameObject> starandbg;
    qv::Ref<qv::AudioSource> finalWin;
    qv::Ref<qv::AudioSource> light;

    void GoNext();

    void Start() override;
    void Update() override;

private:
    void ShowEndText();
    void GoToPaintedLevel();

    bool leaving_ = false;
};
