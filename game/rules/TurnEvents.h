#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/rules/TurnEvent.h"

namespace rules {

// The events of one turn, in the order they happen, in a fixed-capacity list (a turn allocates
// nothing). Should a turn ever make more events than fit, the rest are dropped and `overflowed`
// says so; the board itself is always complete.
class TurnEvents {
public:
    static constexpr int kCapacity = 256;

    void Add(const TurnEvent& event) {
        if (count_ >= kCapacity) {
            overflowed_ = true;
            return;
        }
        events_[static_cast<size_t>(count_++)] = event;
    }
    void Clear() {
        count_ = 0;
        overflowed_ = false;
    }
    int size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool overflowed() const { return overflowed_; }
    const TurnEvent& operator[](int i) const { return events_[static_cast<size_t>(i)]; }
    const TurnEvent* begin() const { return events_.data(); }
    const TurnEvent* end() const { return events_.data() + count_; }

private:
    std::array<TurnEvent, kCapacity> events_{};
    int count_ = 0;
    bool overflowed_ = false;
};

// Adds an event to `events` when there is a list to add to (searches play without one).
inline void Record(TurnEvents* events, TurnEvent::Kind kind, int cell, float delay, int to = -1, int value = 0,
                   int dy = 0, int index = 0, int other = 0, bool took = false) {
    if (!events) return;
    TurnEvent e;
    e.kind = kind;
    e.cell = static_cast<int8_t>(cell);
    e.to = static_cast<int8_t>(to);
    e.value = static_cast<int8_t>(value);
    e.dy = static_cast<int8_t>(dy);
    e.index = static_cast<uint8_t>(index);
    e.other = static_cast<uint8_t>(other);
    e.took = took;
    e.delay = delay;
    events->Add(e);
}

} // namespace rules
