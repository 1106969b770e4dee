#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Animator;
class GameObject;
}

// The overlay of one tile during a drag: whether a tower can be placed there, and on the tiles
// the dragged tower would affect, what it would do (power, water, shift, bomb).
class BuildMarker : public qv::Component {
public:
    static constexpr int CAN_BUILD_OFF = 0;
    static constexpr int CAN_BUILD_ALLOW = 1;
    static constexpr int CAN_BUILD_DISALLOW = 2;
    static constexpr int CAN_BUILD_PLACE = 3;
    static constexpr int CAN_SHIFT_UP = 4;
    static constexpr int CAN_SHIFT_DOWN = 5;
    static constexpr int CAN_SHIFT_LEFT = 6;
    static constexpr int CAN_SHIFT_RIGHT = 7;

    qv::Ref<qv::GameObject> willPowerMarker;
    qv::Ref<qv::GameObject> willWaterMarker;

    // The build indicator, on the marker's own object: int "state", bool "warp".
    qv::Ref<qv::Animator> canBuildAnimator;
    // The preview's, on willPowerMarker: bool "blocked", int "power", int "shift", bool "bombed".
    qv::Ref<qv::Animator> willPowerAnimator;

    void Init();
    void StartBuild(bool canBuild, bool warp, bool forceReturn);
    void OverBuild(bool canBuild);
    void CancelOverBuild(bool canBuild, bool forceReturn);
    void CancelBuild();
    void StartWillPowerUp(bool blocked, int power);
    void CancelWillPowerUp();
    void StartWillShift(int shiftX, int shiftY, bool canBuild);
    void CancelWillShift();
    void StartWillBomb(bool canBuild);
    void CancelWillBomb();

private:
    bool PreviewLive() const;
    void ShowPreview(bool show);
    void SetState(int state);
    bool initialized_ = false;
};
