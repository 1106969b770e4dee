#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class ParticleSystem;
class SpriteRenderer;
}

// A warp entrance on a tile. A tower built on it is swallowed: the warp spins up, the music
// fades, the screen closes and the warp level with this number loads.
class WarpScript : public qv::Component {
public:
    // The number of the warp level this entrance leads to.
    int warpZoneNumber = 0;
    qv::Ref<qv::ParticleSystem> parts;
    qv::Ref<qv::SpriteRenderer> sr;
    // The music's volume during the jump's fade.
    float volumeMusic = 1;

    void Awake() override;
    void JumpWarp();

    // How long after the build the warp level loads, and when the screen starts closing.
    static constexpr float kJumpDelay = 2.5f;
    static constexpr float kCloseDelay = 1.0f;
    static constexpr float kCloseTime = 1.5f;
};
