/*
 * Invokes an event type's handler list only while active and enabled.
 */
#include "engine/ui/EventTrigger.h"

namespace qv {

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& data) {
    if (isActiveAndEnabled()) on(type).Invoke(data);
}

} // namespace qv
