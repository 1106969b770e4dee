#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qv {

enum class Waveform { Square, Saw, Triangle, Sine, Noise };

// Volume over time: rise to full in `attack`, fall to the `sustain` level in `decay`, hold it
// for `hold`, then fade to silence in `release` (all seconds).
struct Envelope {
    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.5;
    double hold = 0.1;
    double release = 0.1;

    double length() const { return attack + decay + hold + release; }
    double At(double seconds) const;
};

// A two-pole filter; cutoff 0 leaves the sound as it is. The cutoff moves by `sweep` octaves
// per second.
struct FilterSettings {
    double cutoff = 0;
    double sweep = 0;
    double resonance = 0.707;
};

struct Vibrato {
    double depth = 0; // semitones
    double rate = 0;  // Hz
    double delay = 0; // seconds before it sets in
};

// A sudden change of pitch at a time, by semitones (kept from then on).
struct PitchJump {
    double at = 0;
    double semitones = 0;
};

// Steps through semitone offsets every `interval` seconds (the last one holds).
struct Arpeggio {
    double interval = 0;
    std::vector<double> semitones;
};

// One voice of a sound: an oscillator shaped by pitch, envelope and filters.
struct SoundLayer {
    Waveform wave = Waveform::Square;
    double frequency = 440;
    double slide = 0;      // semitones per second
    double slideAccel = 0; // semitones per second, per second
    Vibrato vibrato;
    double duty = 0.5;     // square waves: the share of the period spent high
    double dutySweep = 0;  // change of duty per second
    Envelope envelope;
    FilterSettings lowPass;
    FilterSettings highPass;
    std::vector<PitchJump> jumps;
    Arpeggio arpeggio;
    double volume = 0.5;
    double delay = 0;      // seconds after the sound's start
    uint32_t seed = 1;     // noise

    double end() const { return delay + envelope.length(); }
};

// A sound effect or an instrument voice: one or more layers summed.
struct SoundRecipe {
    std::string name;
    std::vector<SoundLayer> layers;
    double volume = 1;

    double length() const;
};

} // namespace qv
