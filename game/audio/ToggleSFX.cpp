/*
 * Keeps an options button in step with the stored sound or music switch. A click flips the switch
 * through the player, then Show redraws from the static state. Update compares that state with the
 * last one shown, so a change made elsewhere appears on the next update.
 */
#include "game/audio/ToggleSFX.h"

#include "engine/core/GameObject.h"
#include "game/audio/Sounds.h"

Sounds* ToggleSFX::Player() const { return sounds ? sounds.get() : Sounds::instance.get(); }

void ToggleSFX::Start() {
    if (!button) button = gameObject().GetComponent<qv::Button>();
    if (!buttonBackground) buttonBackground = gameObject().GetComponent<qv::UiImage>();
    if (button) {
        qv::Ref<ToggleSFX> self(this);
        // The handler holds a Ref instead of a bare pointer, because the button may still fire
        // after this component is gone.
        button->onClick.Add([self] {
            if (!self) return;
            if (self->isSoundButton) self->Toggle();
            else if (self->isMusicButton) self->ToggleMusic();
        });
    }
    if (isSoundButton) Show(Sounds::IsSoundOn());
    if (isMusicButton) Show(Sounds::IsMusicOn());
}

void ToggleSFX::Update() {
    if (isSoundButton && currentSoundState != Sounds::IsSoundOn()) Show(Sounds::IsSoundOn());
    if (isMusicButton && currentMusicState != Sounds::IsMusicOn()) Show(Sounds::IsMusicOn());
}

void ToggleSFX::Toggle() {
    if (Sounds* player = Player()) player->ToggleSound();
    Show(Sounds::IsSoundOn());
}

void ToggleSFX::ToggleMusic() {
    if (Sounds* player = Player()) player->ToggleMusic();
    Show(Sounds::IsMusicOn());
}

void ToggleSFX::Show(bool state) {
    if (buttonBackground) buttonBackground->SetSprite(state ? on : off);
    if (button) button->sprites.pressed = state ? onPressed : offPressed;
    // Remembering the shown state keeps Update from setting the sprites again on every frame.
    if (isSoundButton) currentSoundState = state;
    if (isMusicButton) currentMusicState = state;
}
