/*
 * Guards the reset with a click countdown: ResetProgress lowers clickCount and restarts a timer,
 * and Update puts the count and label back once the timer runs out.
 */
#include "game/scenes/ResetProgressScript.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/GameManager.h"
#include "game/level/LevelSelectMenu.h"
#include "game/progress/SaveControl.h"

const char* ResetProgressScript::ResetProgressText() { return "Reset progress"; }

void ResetProgressScript::OnEnable() { StartOver(); }

void ResetProgressScript::StartOver() {
    if (buttonText) buttonText->SetText(ResetProgressText());
    clickCount = requiredClicks;
}

void ResetProgressScript::Update() {
    if (resetClicksTimer <= 0) return;
    resetClicksTimer -= qv::Time::deltaTime();
    if (resetClicksTimer < 0) {
        resetClicksTimer = 0;
        StartOver();
    }
}

void ResetProgressScript::ResetProgress() {
    // With requiredClicks at 3, three clicks show 3, 2 and 1 while the count falls to 0, and the
    // fourth resets.
    if (clickCount <= 0) {
        // Through the level select when the game has one, as its own reset does.
        auto* menu = GameManager::instance ? GameManager::instance->gameObject().GetComponentInChildren<LevelSelectMenu>(true)
                                           : nullptr;
        if (menu) menu->ResetProgress();
        else SaveControl::ResetProgress();
    } else if (buttonText) {
        buttonText->SetText(std::to_string(clickCount));
    }
    // The resetting click restarts the timer too, so the label returns by the same path as after
    // an abandoned countdown.
    resetClicksTimer = resetClicksTime;
    --clickCount;
}
