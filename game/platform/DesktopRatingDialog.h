#pragma once

#include "game/platform/RatingDialog.h"

// Desktop computers have no in-app rating dialog: the prompt is logged and nothing opens.
class DesktopRatingDialog : public RatingDialog {
public:
    void Open(const RatingPrompt& prompt) override;
};
