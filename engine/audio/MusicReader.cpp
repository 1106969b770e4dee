/*
 * Turns the text of a music track into a MusicTrack, or into one error message. ReadText feeds
 * each line that has words to a TrackParser, which goes by the first word and fills the track in
 * place; a note line adds to the pattern opened last. Names must be defined above the lines that
 * use them. Faults travel as strings, an empty one meaning good, and the first ends the reading.
 * Patterns without notes and faults that only the whole file can show are looked for after the
 * last line.
 */
#include "engine/audio/MusicReader.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <vector>

#include "engine/audio/NoteName.h"
#include "engine/audio/SourceFile.h"

namespace qv {

namespace {

std::vector<std::string> Words(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The whole word must be the number: "120bpm" stops the parsing before the end of the word and is
// refused.
std::optional<double> ToNumber(const std::string& word) {
    double value = 0;
    auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// "4.0" is refused, since parsing stops at the dot; so is a number too large for an int, which
// from_chars reports as a fault.
std::optional<int> ToWhole(const std::string& word) {
    int value = 0;
    auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Parses one track line by line; the first fault stops it.
class TrackParser {
public:
    // Holds both arguments by reference, so the track and the lookup must outlive the parser.
    TrackParser(MusicTrack& track, const MusicReader::VoiceLookup& voices)
        : track_(track), voices_(voices) {}

    // Empty when the line is good, else what is wrong with it.
    std::string Line(const std::vector<std::string>& words) {
        // Needs at least one word, which ReadText sees to by skipping empty lines. Directives are
        // tried before instrument names, so an instrument named like one could never have a note
        // line; Instrument refuses such names.
        const std::string& head = words[0];
        if (head == "tempo") return Tempo(words);
        if (head == "steps") return Steps(words);
        if (head == "instrument") return Instrument(words);
        if (head == "pattern") return Pattern(words);
        if (head == "order") return Order(words);
        if (head == "loop") return Loop(words);
        return NoteLine(words);
    }

    // Checks that need the whole file.
    std::string Finish() {
        if (!sawTempo_) return "no tempo line";
        if (track_.order.empty()) return "no order line";
        // This waits for the end because the loop line may stand above the order line. loopEntry
        // counts from 0: "loop 3" with two entries gives 2 >= 2 and is refused. ReadText knows
        // this message by its first word, "loop".
        if (loopLine > 0 && track_.loopEntry >= static_cast<int>(track_.order.size()))
            return "loop " + std::to_string(track_.loopEntry + 1) + " is past the end of the order (" +
                   std::to_string(track_.order.size()) + " entries)";
        return {};
    }
    // Line number of the last loop line, 0 while there is none.
    int loopLine = 0;
    int currentLine = 0;

private:
    std::string Tempo(const std::vector<std::string>& words) {
        auto value = words.size() == 2 ? ToNumber(words[1]) : std::nullopt;
        if (!value || *value < 20 || *value > 300) return "tempo must be one number from 20 to 300";
        track_.tempo = *value;
        sawTempo_ = true;
        return {};
    }

    std::string Steps(const std::vector<std::string>& words) {
        auto value = words.size() == 2 ? ToWhole(words[1]) : std::nullopt;
        if (!value || *value < 1 || *value > 16) return "steps must be one whole number from 1 to 16";
        // The setting holds for the whole track, so changing it after a pattern would alter the
        // timing of notes already read.
        if (!track_.patterns.empty()) return "steps must come before the first pattern";
        track_.stepsPerBeat = *value;
        return {};
    }

    std::string Instrument(const std::vector<std::string>& words) {
        // Keyword, name and voice make three words and each setting adds two, so a good line has
        // an odd count: "instrument lead saw volume 0.8" has five.
        if (words.size() < 3 || words.size() % 2 == 0)
            return "write: instrument NAME VOICE [volume V] [pan P]";
        MusicInstrument instrument;
        instrument.name = words[1];
        if (IsKeyword(instrument.name)) return "'" + instrument.name + "' cannot name an instrument";
        if (FindInstrument(instrument.name)) return "instrument '" + instrument.name + "' is defined twice";
        // An empty lookup function counts as finding no voice. The recipe is copied into the
        // instrument, so the pointer is not needed afterwards.
        const SoundRecipe* voice = voices_ ? voices_(words[2]) : nullptr;
        if (!voice) return "no voice named '" + words[2] + "'";
        instrument.voice = *voice;
        for (size_t i = 3; i + 1 < words.size(); i += 2) {
            auto value = ToNumber(words[i + 1]);
            if (words[i] == "volume" && value && *value >= 0 && *value <= 2) instrument.volume = *value;
            else if (words[i] == "pan" && value && *value >= -1 && *value <= 1) instrument.pan = *value;
            else return "bad instrument setting '" + words[i] + " " + words[i + 1] +
                        "' (volume 0 to 2, pan -1 to 1)";
        }
        track_.instruments.push_back(instrument);
        return {};
    }

    std::string Pattern(const std::vector<std::string>& words) {
        if (words.size() != 2) return "write: pattern NAME";
        if (FindPattern(words[1])) return "pattern '" + words[1] + "' is defined twice";
        // Note lines go to this pattern until the next one opens. Its step count stays 0 until the
        // first of them sets it.
        track_.patterns.push_back(MusicPattern{words[1], 0, {}});
        return {};
    }

    std::string Order(const std::vector<std::string>& words) {
        if (!track_.order.empty()) return "a track has one order line";
        if (words.size() < 2) return "the order lists at least one pattern";
        for (size_t i = 1; i < words.size(); ++i) {
            // A pattern may be listed more than once: with A and B defined in that order, "order A
            // A B" is stored as 0, 0, 1.
            auto index = FindPattern(words[i]);
            if (!index) return "the order names an unknown pattern '" + words[i] + "'";
            track_.order.push_back(*index - 1);
        }
        return {};
    }

    std::string Loop(const std::vector<std::string>& words) {
        auto value = words.size() == 2 ? ToWhole(words[1]) : std::nullopt;
        if (!value || *value < 1) return "loop must be one whole number from 1 (the order entry to return to)";
        track_.loopEntry = *value - 1;
        loopLine = currentLine;
        return {};
    }

    // Each token but a bar line takes one step. "C4 - . E4" gives C4 at step 0 with length 2, a
    // rest, and E4 at step 3 with length 1, four steps in all.
    std::string NoteLine(const std::vector<std::string>& words) {
        auto instrument = FindInstrument(words[0]);
        if (track_.patterns.empty() || !instrument)
            return "unknown directive or instrument '" + words[0] + "'";
        MusicPattern& pattern = track_.patterns.back();
        for (const auto& line : pattern.lines)
            if (line.instrument == *instrument - 1)
                return "instrument '" + words[0] + "' appears twice in pattern '" + pattern.name + "'";
        MusicPattern::Line line{*instrument - 1, {}};
        int steps = 0;
        for (size_t i = 1; i < words.size(); ++i) {
            const std::string& token = words[i];
            if (token == "|") continue;
            if (token == "-") {
                // A hold must directly follow a note or another hold. In "C4 . -" the note ends at
                // 0 + 1 = 1 while steps is 2, so the hold is refused as step 3.
                if (line.notes.empty() || line.notes.back().start + line.notes.back().length != steps)
                    return "'-' at step " + std::to_string(steps + 1) + " holds no note";
                ++line.notes.back().length;
            } else if (token != ".") {
                auto midi = ParseNoteName(token);
                if (!midi) return "unknown note '" + token + "' (write C4, F#3, Bb5, '-' to hold, '.' to rest)";
                line.notes.push_back({*midi, steps, 1});
            }
            ++steps;
        }
        if (steps == 0) return "instrument '" + words[0] + "' has no steps";
        // The first line of a pattern fixes its length, and the others must match it.
        if (!pattern.lines.empty() && steps != pattern.steps)
            return "pattern '" + pattern.name + "': '" + words[0] + "' has " + std::to_string(steps) +
                   " steps, the lines above have " + std::to_string(pattern.steps);
        pattern.steps = steps;
        pattern.lines.push_back(std::move(line));
        return {};
    }

    static bool IsKeyword(const std::string& word) {
        static const char* kKeywords[] = {"tempo", "steps", "instrument", "pattern", "order", "loop"};
        return std::any_of(std::begin(kKeywords), std::end(kKeywords), [&](const char* k) { return word == k; });
    }
    // 1-based indices so that 0 reads as "none".
    std::optional<size_t> FindInstrument(const std::string& name) const {
        for (size_t i = 0; i < track_.instruments.size(); ++i)
            if (track_.instruments[i].name == name) return i + 1;
        return std::nullopt;
    }
    std::optional<size_t> FindPattern(const std::string& name) const {
        for (size_t i = 0; i < track_.patterns.size(); ++i)
            if (track_.patterns[i].name == name) return i + 1;
        return std::nullopt;
    }

    MusicTrack& track_;
    const MusicReader::VoiceLookup& voices_;
    bool sawTempo_ = false;
};

} // namespace

std::optional<MusicTrack> MusicReader::ReadText(const std::string& text, const std::string& name,
                                                const std::string& source, const VoiceLookup& voices,
                                                std::string& error) {
    MusicTrack track;
    track.name = name;
    TrackParser parser(track, voices);
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines count too, so the number in an error is the line's place in the text.
        ++number;
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        parser.currentLine = number;
        std::string fault = parser.Line(words);
        if (!fault.empty()) {
            error = source + ":" + std::to_string(number) + ": " + fault;
            return std::nullopt;
        }
    }
    for (const MusicPattern& pattern : track.patterns)
        if (pattern.lines.empty()) {
            error = source + ": pattern '" + pattern.name + "' has no notes";
            return std::nullopt;
        }
    std::string fault = parser.Finish();
    if (!fault.empty()) {
        // Among the faults of Finish only the loop one belongs to a line, so it alone gets a
        // number.
        int line = parser.loopLine > 0 && fault.rfind("loop", 0) == 0 ? parser.loopLine : 0;
        error = source + (line ? ":" + std::to_string(line) : std::string()) + ": " + fault;
        return std::nullopt;
    }
    return track;
}

std::optional<MusicTrack> MusicReader::ReadFile(const std::string& path, const std::string& name,
                                                const VoiceLookup& voices, std::string& error) {
    auto text = ReadSourceFile(path, error);
    if (!text) return std::nullopt;
    return ReadText(*text, name, path, voices, error);
}

} // namespace qv
