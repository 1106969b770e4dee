/*
 * Tracks button transitions: a repeated press or unmatched release changes nothing, and downs and
 * ups pile up until BeginFrame clears them.
 */
#include "engine/input/ButtonStateSet.h"

namespace qv {

void ButtonStateSet::Press(int64_t code) {
    if (held_.insert(code).second) down_.insert(code);
}

void ButtonStateSet::Release(int64_t code) {
    if (held_.erase(code) > 0) up_.insert(code);
}

void ButtonStateSet::ReleaseAll() {
    for (int64_t code : held_) up_.insert(code);
    held_.clear();
}

void ButtonStateSet::BeginFrame() {
    down_.clear();
    up_.clear();
}

} // namespace qv
