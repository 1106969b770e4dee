#pragma once

#include <vector>

#include "game/platform/RatingDialog.h"

// A rating dialog for tests and headless runs: it opens nothing and keeps every prompt it was
// asked to show, in order.
class RecordingRatingDialog : public RatingDialog {
public:
    std::vector<RatingPrompt> opened;

    void Open(const RatingPrompt& prompt) override { opened.push_back(prompt); }
};
