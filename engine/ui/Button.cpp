/*
 * Invokes the click list only after the interactable check succeeds.
 */
#include "engine/ui/Button.h"

namespace qv {

bool Button::Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

} // namespace qv
