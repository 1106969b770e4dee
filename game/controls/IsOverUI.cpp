#include "game/controls/IsOverUI.h"

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/InputUtils.h"

int IsOverUI::getOverCount() const {
    // The event system casts the rays against every canvas; without one nothing is under the
    // pointer, and the drop cannot tell the interface from the board.
    if (!qv::EventSystem::current()) {
        qv::Log::Warning("Missing raycaster!");
        return 0;
    }
    return OverCountAt(InputUtils::ScreenPointerPosition());
}

int IsOverUI::OverCountAt(qv::Vec2 screenPoint) {
    qv::EventSystem* events = qv::EventSystem::current();
    if (!events) return 0;
    return static_cast<int>(events->RaycastAll(screenPoint).size());
}
