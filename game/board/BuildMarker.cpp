/*
 * Drives the two animators of a tile's overlay: one shows whether the dragged tower can go here,
 * the other, on a child marker, previews what it would do to the tile. The power, shift and bomb
 * previews share that one child, so cancelling one of them hides it for all. Each start call for a
 * preview shows the child before it writes the parameters.
 */
#include "game/board/BuildMarker.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

// Fills only the references that are not set yet, the marker before the animator that sits on it.
// The flag goes up first, so a lookup that finds nothing is not repeated.
void BuildMarker::Init() {
    if (initialized_) return;
    initialized_ = true;
    if (!willPowerMarker) willPowerMarker = gameObject().FindChild("willPowerMarker");
    if (!canBuildAnimator) canBuildAnimator = gameObject().GetComponent<qv::Animator>();
    if (!willPowerAnimator && willPowerMarker) willPowerAnimator = willPowerMarker->GetComponent<qv::Animator>();
}

// The preview's parameters are only written while its animator runs.
bool BuildMarker::PreviewLive() const { return willPowerAnimator && willPowerAnimator->isActiveAndEnabled(); }

void BuildMarker::ShowPreview(bool show) {
    if (willPowerMarker) willPowerMarker->SetActive(show);
}

void BuildMarker::SetState(int value) {
    if (canBuildAnimator) canBuildAnimator->SetInteger("state", value);
}

void BuildMarker::StartBuild(bool canBuild, bool isWarp, bool forceReturn) {
    Init();
    if (!canBuild || forceReturn) {
        SetState(CAN_BUILD_OFF);
        return;
    }
    SetState(CAN_BUILD_ALLOW);
    if (isWarp && canBuildAnimator) canBuildAnimator->SetBool("warp", true);
}

void BuildMarker::OverBuild(bool canBuild) {
    Init();
    SetState(canBuild ? CAN_BUILD_PLACE : CAN_BUILD_DISALLOW);
}

// Leaving the tile puts it back in the state the drag began with.
void BuildMarker::CancelOverBuild(bool canBuild, bool forceReturn) {
    StartBuild(canBuild, false, forceReturn);
}

void BuildMarker::CancelBuild() {
    Init();
    SetState(CAN_BUILD_OFF);
}

void BuildMarker::StartWillPowerUp(bool isBlocked, int powerLvl) {
    ShowPreview(true);
    if (!PreviewLive()) return;
    willPowerAnimator->SetBool("blocked", isBlocked);
    // A blocked tile gets power 0 whatever level was passed.
    willPowerAnimator->SetInteger("power", isBlocked ? 0 : powerLvl);
}

void BuildMarker::CancelWillPowerUp() { ShowPreview(false); }

void BuildMarker::StartWillShift(int shiftX, int shiftY, bool canBuild) {
    Init();
    // Shown first, because the animator of a hidden object does not count as live and the writes
    // below would be skipped.
    ShowPreview(true);
    if (!PreviewLive()) return;
    willPowerAnimator->SetBool("blocked", !canBuild);
    // The first match wins, so a horizontal step hides a vertical one, and 0, 0 leaves the
    // parameter as it was.
    if (shiftX == -1) willPowerAnimator->SetInteger("shift", CAN_SHIFT_LEFT);
    else if (shiftX == 1) willPowerAnimator->SetInteger("shift", CAN_SHIFT_RIGHT);
    else if (shiftY == -1) willPowerAnimator->SetInteger("shift", CAN_SHIFT_DOWN);
    else if (shiftY == 1) willPowerAnimator->SetInteger("shift", CAN_SHIFT_UP);
}

void BuildMarker::CancelWillShift() {
    Init();
    // Reset before hiding, while the animator is still live; afterwards the write would be
    // skipped.
    if (PreviewLive()) willPowerAnimator->SetInteger("shift", 0);
    ShowPreview(false);
}

void BuildMarker::StartWillBomb(bool canBuild) {
    Init();
    ShowPreview(true);
    if (!PreviewLive()) return;
    willPowerAnimator->SetBool("blocked", !canBuild);
    willPowerAnimator->SetBool("bombed", true);
}

void BuildMarker::CancelWillBomb() {
    Init();
    if (PreviewLive()) willPowerAnimator->SetBool("bombed", false);
    ShowPreview(false);
}
