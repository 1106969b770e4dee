#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class ParticleSystem;
}

// The snow of a winter stage: flakes drifting to the wind's side, and a gust whenever a tower
// raises the wind (the flakes swell, thicken and rush, then settle again).
class SnowEffectController : public qv::Component {
public:
    struct SizeRange {
        float min = 0;
        float max = 0;
    };

    qv::Ref<qv::ParticleSystem> snow;
    // The start sizes the snow was made with; the gust scales them by sizeMultiplier.
    SizeRange cachedSize;
    float sizeMultiplier = 1;

    void Awake() override;
    void Update() override;

    // Drifts the snow to the side of the wind's x (0 counts as the positive side); y is unused.
    void SetSide(int x, int y);
    // A gust, `delay` seconds from now.
    void TweenMovement(float delay);

private:
    void Calm();
    // The snow's own emission multiplier and speed, which every gust returns to.
    float restEmission_ = 1;
    float restSpeed_ = 1;
};
