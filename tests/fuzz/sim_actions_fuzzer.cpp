// The simulator's action strings: any script is refused with the action named, or each action
// it reads, written back as its tidied text, reads as the same action.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/sim/SimAction.h"

namespace {

bool Same(const SimAction& a, const SimAction& b) {
    return a.kind == b.kind && a.x == b.x && a.y == b.y && a.wx == b.wx && a.wy == b.wy &&
           a.seconds == b.seconds && a.key == b.key && a.text == b.text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string script(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto actions = SimAction::ParseList(script, error);
    if (!actions) {
        if (!error.starts_with("action '")) std::abort();
        return 0;
    }
    for (const SimAction& action : *actions) {
        if (action.kind == SimAction::Kind::Place &&
            (action.x < 0 || action.x > 4 || action.y < 0 || action.y > 3))
            std::abort();
        auto again = SimAction::Parse(action.text, error);
        if (!again || !Same(*again, action)) std::abort();
    }
    return 0;
}
