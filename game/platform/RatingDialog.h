#pragma once

#include "game/platform/RatingPrompt.h"

// The platform's in-app rating dialog: a title, a message and three buttons (rate, later, no).
// What the buttons do beyond closing the dialog is the platform's business.
class RatingDialog {
public:
    virtual ~RatingDialog() = default;
    virtual void Open(const RatingPrompt& prompt) = 0;
};
