/*
 * Writes just the prompt's title to the log and returns.
 */
#include "game/platform/DesktopRatingDialog.h"

#include "engine/core/Log.h"

void DesktopRatingDialog::Open(const RatingPrompt& prompt) {
    qv::Log::Info("Rating dialog not available on this platform: " + prompt.title);
}
