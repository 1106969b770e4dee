#include "game/board/BuildMarker.h"

#include "engine/core/GameObject.h"

void BuildMarker::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (!willPowerMarker) willPowerMarker = gameObject().FindChild("willPowerMarker");
}

// The preview's parameters are only written while its object is showing.
bool BuildMarker::PreviewLive() const { return willPowerMarker && willPowerMarker->activeInHierarchy(); }

void BuildMarker::ShowPreview(bool show) {
    if (willPowerMarker) willPowerMarker->SetActive(show);
}

void BuildMarker::StartBuild(bool canBuild, bool isWarp, bool forceReturn) {
    Init();
    if (!canBuild || forceReturn) {
        state = CAN_BUILD_OFF;
        return;
    }
    state = CAN_BUILD_ALLOW;
    if (isWarp) warp = true;
}

void BuildMarker::OverBuild(bool canBuild) {
    Init();
    state = canBuild ? CAN_BUILD_PLACE : CAN_BUILD_DISALLOW;
}

void BuildMarker::CancelOverBuild(bool canBuild, bool forceReturn) {
    StartBuild(canBuild, false, forceReturn);
}

void BuildMarker::CancelBuild() {
    Init();
    state = CAN_BUILD_OFF;
}

void BuildMarker::StartWillPowerUp(bool isBlocked, int powerLvl) {
    ShowPreview(true);
    if (!PreviewLive()) return;
    blocked = isBlocked;
    power = isBlocked ? 0 : powerLvl;
}

void BuildMarker::CancelWillPowerUp() { ShowPreview(false); }

void BuildMarker::StartWillShift(int shiftX, int shiftY, bool canBuild) {
    Init();
    ShowPreview(true);
    if (!PreviewLive()) return;
    blocked = !canBuild;
    if (shiftX == -1) shift = CAN_SHIFT_LEFT;
    else if (shiftX == 1) shift = CAN_SHIFT_RIGHT;
    else if (shiftY == -1) shift = CAN_SHIFT_DOWN;
    else if (shiftY == 1) shift = CAN_SHIFT_UP;
}

void BuildMarker::CancelWillShift() {
    Init();
    if (PreviewLive()) shift = 0;
    ShowPreview(false);
}

void BuildMarker::StartWillBomb(bool canBuild) {
    Init();
    ShowPreview(true);
    if (!PreviewLive()) return;
    blocked = !canBuild;
    bombed = true;
}

void BuildMarker::CancelWillBomb() {
    Init();
    if (PreviewLive()) bombed = false;
    ShowPreview(false);
}
