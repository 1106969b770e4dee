#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"

class Sounds;

// The options button that flips the sound or the music switch and shows its state; it follows
// a switch changed elsewhere.
class ToggleSFX : public qv::Component {
public:
    qv::Ref<Sounds> sounds;
    const qv::Sprite* on = nullptr;
    const qv::Sprite* onPressed = nullptr;
    const qv::Sprite* off = nullptr;
    const qv::Sprite* offPressed = nullptr;
    qv::Ref<qv::Button> button;
    qv::Ref<qv::UiImage> buttonBackground;
    bool isSoundButton = false;
    bool isMusicButton = false;

    void Start() override;
    void Update() override;

    void Toggle();
    void ToggleMusic();

private:
    void Show(bool state);
    Sounds* Player() const;

    bool currentMusicState = true;
    bool currentSoundState = true;
};
