#pragma once

namespace qv {

// How a held controller action repeats: it fires when pressed, again once it has been held
// for `firstDelay` seconds, then every `interval` seconds while still held. Seconds are
// unscaled, so menus repeat the same while the game is paused.
struct RepeatRate {
    float firstDelay = 0.4f;
    float interval = 0.1f;
};

} // namespace qv
