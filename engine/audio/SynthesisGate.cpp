/*
 * A process-wide flag under a mutex holds callers of Pass until Release clears it or their own
 * stop token is triggered; Pass does not tell them which happened.
 */
#include "engine/audio/SynthesisGate.h"

#include <condition_variable>
#include <mutex>

namespace qv {
namespace {

std::mutex gLock;
std::condition_variable_any gOpened;
bool gHeld = false;

} // namespace

void SynthesisGate::Hold() {
    std::lock_guard lock(gLock);
    gHeld = true;
}

void SynthesisGate::Release() {
    {
        std::lock_guard lock(gLock);
        gHeld = false;
    }
    gOpened.notify_all();
}

void SynthesisGate::Pass(const std::stop_token& stop) {
    std::unique_lock lock(gLock);
    gOpened.wait(lock, stop, [] { return !gHeld; });
}

} // namespace qv
