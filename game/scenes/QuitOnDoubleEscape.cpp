/*
 * Counts Back presses: the first sets backCount and starts a routine that clears it after the
 * delay, and a press that finds it still above zero quits.
 */
#include "game/scenes/QuitOnDoubleEscape.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/scenes/StartInput.h"

bool QuitOnDoubleEscape::AllowedToQuit() const {
    // Empty functions are skipped, and with no checks at all quitting is allowed.
    for (const auto& check : isAllowedToQuit)
        if (check && !check()) return false;
    return true;
}

void QuitOnDoubleEscape::Update() {
    if (androidOnly && qv::Application::platform() != qv::RuntimePlatform::Android) return;
    if (!StartInput::BackPressed()) return;
    if (!AllowedToQuit()) return;
    if (backCount > 0) {
        qv::Log::Info("Quitting");
        qv::Application::Quit();
        return;
    }
    qv::Log::Info("Starting countdown");
    ++backCount;
    StopAllRoutines();
    StartRoutine(ResetCount());
}

qv::Routine QuitOnDoubleEscape::ResetCount() {
    co_await qv::Wait{countResetDelay};
    qv::Log::Info("Resetting exit count");
    backCount = 0;
}
