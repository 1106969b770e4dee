/*
 * Turns written note names into MIDI numbers and MIDI numbers into equal-tempered frequencies.
 */
#include "engine/audio/NoteName.h"

#include <cmath>

namespace qv {

std::optional<int> ParseNoteName(std::string_view text) {
    static constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (text.size() < 2 || text.size() > 3) return std::nullopt;
    char letter = text[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetterSemitones[letter - 'A'];
    size_t at = 1;
    if (text.size() == 3) {
        if (text[1] == '#') semitone += 1;
        else if (text[1] == 'b') semitone -= 1;
        else return std::nullopt;
        at = 2;
    }
    char octave = text[at];
    if (octave < '0' || octave > '9') return std::nullopt;
    // C4 gives (4 + 1) * 12 + 0 = 60. An accidental may cross the octave: Cb4 gives 59 and B#4
    // gives 72.
    return (octave - '0' + 1) * 12 + semitone;
}

double NoteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

} // namespace qv
