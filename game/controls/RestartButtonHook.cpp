/*
 * Start adds listeners that look up the level controller when they fire, so a press without one
 * does nothing.
 */
#include "game/controls/RestartButtonHook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "game/level/GameManager.h"

void RestartButtonHook::Start() {
    // A second Start would add the listeners again, and one click would call Restart twice.
    if (wired_) return;
    wired_ = true;
    if (qv::Button* button = gameObject().GetComponent<qv::Button>())
        button->onClick.Add([] {
            if (GameManager* gm = GameManager::instance.get()) gm->Restart();
        });
    qv::EventTrigger* trigger = gameObject().GetComponent<qv::EventTrigger>();
    // The hold needs a trigger, so one is created; without a button, only the click is left out.
    if (!trigger) trigger = gameObject().AddComponent<qv::EventTrigger>();
    trigger->on(qv::EventTriggerType::PointerDown).Add([](const qv::PointerEventData&) {
        if (GameManager* gm = GameManager::instance.get()) gm->checkHoldRestart();
    });
    trigger->on(qv::EventTriggerType::PointerUp).Add([](const qv::PointerEventData&) {
        if (GameManager* gm = GameManager::instance.get()) gm->checkUpRestart();
    });
}
