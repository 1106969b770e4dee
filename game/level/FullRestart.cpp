/*
 * Turns a hard press into an undo of all towers. Start hooks the pointer events that raise
 * touching; Update lowers it once no finger is left and otherwise compares the pressure with the
 * limit before it asks the GameManager.
 */
#include "game/level/FullRestart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/EventTrigger.h"
#include "game/level/GameManager.h"

void FullRestart::Start() {
    auto* trigger = gameObject().GetComponent<qv::EventTrigger>();
    if (!trigger) trigger = gameObject().AddComponent<qv::EventTrigger>();
    // The handlers hold a reference they test, since an event may outlive this component.
    qv::Ref<FullRestart> self(this);
    // The event system sends the mouse's primary button and every finger, so each event here
    // comes from a primary pointer.
    auto registered = [self](const qv::PointerEventData&) {
        if (self) self->touching = true;
    };
    trigger->on(qv::EventTriggerType::PointerDown).Add(registered);
    trigger->on(qv::EventTriggerType::PointerUp).Add(registered);
    trigger->on(qv::EventTriggerType::PointerExit).Add(registered);
}

void FullRestart::Update() {
    const qv::Input& input = qv::Input::Current();
    if (input.touchCount() == 0) {
        touching = false;
        return;
    }
    // The first touch alone is measured: 2.9 does nothing, 3.0 is enough.
    if (!touching || input.GetTouch(0).pressure < HARD_PRESSURE || !gameManager) return;
    if (gameManager->RestartAll())
        qv::Log::Info("Returned all towers");
    else
        qv::Log::Info("Nothing to return");
}
