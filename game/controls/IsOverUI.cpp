#include "game/controls/IsOverUI.h"

#include "engine/ui/EventSystem.h"
#include "game/controls/InputUtils.h"

int IsOverUI::getOverCount() const { return OverCountAt(InputUtils::ScreenPointerPosition()); }

int IsOverUI::OverCountAt(qv::Vec2 screenPoint) {
    qv::EventSystem* events = qv::EventSystem::current();
    if (!events) return 0;
    return static_cast<int>(events->RaycastAll(screenPoint).size());
}
