#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Animator;
class SpriteRenderer;
}

// The level's strawberry: collected by building a tower on its tile. Left two minutes on the
// level it goes bad, but can still be collected.
class StrawberryScript : public qv::Component {
public:
    qv::Ref<qv::Animator> animator;
    qv::Ref<qv::SpriteRenderer> sr;
    bool gotMe = false;
    bool isBroken = false;

    static constexpr double kBreakAfter = 120;
    static constexpr float kDoneDelay = 1.0f;
    static constexpr float kGoneDelay = 1.7f;

    void Start() override;
    void Update() override;
    void KillMe();

private:
    void Done();
};
