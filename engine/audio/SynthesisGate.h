#pragma once

#include <stop_token>

namespace qv {

// A gate the audio workers (music streams, the effects' render queue) pass before they begin
// to synthesise: while it is held they wait, so that a start can keep their work from competing
// with its first frame. Open unless held; a worker asked to stop while it waits stops at once.
class SynthesisGate {
public:
    static void Hold();
    static void Release();
    // Returns once the gate is open, or at once when `stop` is requested.
    static void Pass(const std::stop_token& stop);
};

} // namespace qv
