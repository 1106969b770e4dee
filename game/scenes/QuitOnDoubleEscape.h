#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// Quits on two presses of Back (Escape on a keyboard) within `countResetDelay` seconds, while
// every added check allows it; one press only starts the count.
class QuitOnDoubleEscape : public qv::Component {
public:
    bool androidOnly = true;
    float countResetDelay = 0.3f;
    int backCount = 0;
    // Each check may forbid quitting for now (the level controller adds one).
    std::vector<std::function<bool()>> isAllowedToQuit;

    void Update() override;

private:
    bool AllowedToQuit() const;
    qv::Routine ResetCount();
};
