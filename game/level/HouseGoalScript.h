#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"

namespace qv {
class GameObject;
}

// One icon of the goal panel of a house-building level: the picture of the house level it asks
// for, a white flash and a check mark once a built house meets it.
class HouseGoalScript : public qv::Component {
public:
    qv::Ref<qv::GameObject> house1Sprite, house2Sprite, house3Sprite;
    qv::Ref<qv::GameObject> whiteOverlay;
    qv::Ref<qv::GameObject> successSprite;

    // Shows the picture of a level-`which` house (1 to 3); any other value shows none.
    void SetNeed(int which);
    // The goal is met: the check mark pops in under a white flash.
    void SetDone();
    void SetUnDone();

private:
    qv::TweenHandle overlayFade_, overlayScale_, successScale_;
};
