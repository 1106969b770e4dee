#pragma once

#include <string>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace qv {

// A channel's note: its MIDI number, the step it starts on and how many steps it sounds.
struct MusicNote {
    int midi = 60;
    int start = 0;
    int length = 1;
};

// An instrument plays one synth voice (a sound recipe tuned to each note) at a volume and a
// place in the stereo field (-1 left to 1 right).
struct MusicInstrument {
    std::string name;
    SoundRecipe voice;
    double volume = 1;
    double pan = 0;
};

struct MusicPattern {
    struct Line {
        size_t instrument = 0;
        std::vector<MusicNote> notes;
    };
    std::string name;
    int steps = 0;
    std::vector<Line> lines;
};

// A song: patterns played in order at a tempo; a looping song returns to one order entry.
struct MusicTrack {
    std::string name;
    double tempo = 90;    // beats per minute
    int stepsPerBeat = 4;
    std::vector<MusicInstrument> instruments;
    std::vector<MusicPattern> patterns;
    std::vector<size_t> order;    // indices into patterns
    int loopEntry = -1;           // index into order, or -1 for a song that ends

    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    int totalSteps() const;
    int StepOfEntry(size_t entry) const;
};

} // namespace qv
