#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"

namespace qv {
class ScreenTransition;
}

// The full-screen wipe on the level camera: TweenIn closes the screen with a cutoff wipe, TweenOut
// opens it again with a fade. It drives the screen transition drawn on the same object through
// the "_Cutoff" and "_Fade" of its material, and shows it only while one of them plays.
class FullScreenTransition : public qv::Component {
public:
    // The material set in the scene (the transition's own when it is first made) and the copy
    // that is drawn.
    qv::Material TransitionMaterial{"Transition"};
    qv::Material usedMaterial{"Transition"};
    bool shouldFadeOut = false;
    float cutoffMix = 0;
    float fadeMix = 1;

    static constexpr float FADE_OUT_TIME = 1.0f;

    // After `delay` seconds the wipe closes the screen over `duration` (ease-in-out sine).
    void TweenIn(float delay, float duration);
    // Asks for the fade-out; it starts on the next fixed step and opens the screen over 1 s
    // (ease-in cubic), then the effect is turned off.
    void TweenOut();

    bool effectEnabled() const;

    void Awake() override;
    void FixedUpdate() override;

private:
    void EnableEffect(bool on);
    void Write();

    qv::Ref<qv::ScreenTransition> transition_;
};
