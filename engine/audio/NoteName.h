#pragma once

#include <optional>
#include <string_view>

namespace qv {

// Note names of the music and sound formats: a letter A to G, an optional '#' or 'b' and an
// octave 0 to 9 ("C4" is middle C, "A4" is 440 Hz). Returns the MIDI note number.
std::optional<int> ParseNoteName(std::string_view text);
double NoteFrequency(int midiNote);

} // namespace qv
