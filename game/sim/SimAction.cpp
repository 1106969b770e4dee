/*
 * Turns the text of a simulator script into SimAction values. ParseList cuts the script at
 * semicolons and hands each entry that has words to Parse, which picks a branch by the first word,
 * checks the count and range of the others and fills the fields that kind uses. The first entry
 * refused ends the parse with its message in `error`, so a script comes back whole or not at all.
 * Words are matched exactly, capitals included.
 */
#include "game/sim/SimAction.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace {

// Also printed through int in the refusal, so it has to stay a whole number within int's range.
constexpr double kFarthestDrop = 1e6;

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Takes the whole word or fails: from_chars stops at the first character outside the number, so
// "2x" leaves p short of the end. `out` may be written even then (2 here), so it counts only when
// this returns true.
bool ReadInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// from_chars also accepts "inf" and "nan". NaN would slip through the callers' range checks, as
// each comparison with it is false, so only finite values pass.
bool ReadNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

} // namespace

// Each name here needs its entry in KeyCode of Simulator.cpp, and Parse spells the same list out
// in its refusal.
const std::vector<std::string>& SimAction::KeyNames() {
    static const std::vector<std::string> names = {"Return", "Escape", "Backspace", "Up", "Down",
                                                   "Left",   "Right",  "W",         "A",  "S",
                                                   "D",      "P",      "O"};
    return names;
}

// Tied in the same way to PadButton in Simulator.cpp and to the text of the 'pad' refusal.
const std::vector<std::string>& SimAction::PadButtonNames() {
    static const std::vector<std::string> names = {"A",  "B",  "X",  "Y",  "Back", "Start", "LB",
                                                   "RB", "L3", "R3", "Up", "Down", "Left",  "Right"};
    return names;
}

std::optional<SimAction> SimAction::Parse(const std::string& text, std::string& error) {
    std::vector<std::string> w = Words(text);
    SimAction a;
    auto bad = [&](const std::string& why) -> std::optional<SimAction> {
        error = "action '" + text + "': " + why;
        return std::nullopt;
    };
    if (w.empty()) return bad("empty");
    const std::string& verb = w[0];
    if (verb == "place") {
        if (w.size() != 3 || !ReadInt(w[1], a.x) || !ReadInt(w[2], a.y))
            return bad("expected 'place X Y' with whole numbers");
        // Both ends are allowed: 'place 4 3' is the far corner, 'place 5 0' is refused.
        if (a.x < 0 || a.x > 4 || a.y < 0 || a.y > 3)
            return bad("the cell must have x from 0 to 4 and y from 0 to 3");
        a.kind = Kind::Place;
    } else if (verb == "drop") {
        double wx = 0, wy = 0;
        if (w.size() != 3 || !ReadNumber(w[1], wx) || !ReadNumber(w[2], wy))
            return bad("expected 'drop WX WY' with numbers");
        // The world is a few units wide; a point beyond a float's range would not convert.
        if (std::fabs(wx) > kFarthestDrop || std::fabs(wy) > kFarthestDrop)
            return bad("the point must be within " + std::to_string(int(kFarthestDrop)) +
                       " units of the centre");
        a.kind = Kind::Drop;
        a.wx = static_cast<float>(wx);
        a.wy = static_cast<float>(wy);
    } else if (verb == "undo" || verb == "restart" || verb == "hint") {
        if (w.size() != 1) return bad("takes no values");
        a.kind = verb == "undo" ? Kind::Undo : verb == "restart" ? Kind::Restart : Kind::Hint;
    } else if (verb == "wait") {
        if (w.size() != 2 || !ReadNumber(w[1], a.seconds) || a.seconds < 0 || a.seconds > 3600)
            return bad("expected 'wait S' with S from 0 to 3600 seconds");
        a.kind = Kind::Wait;
    } else if (verb == "key") {
        const auto& keys = KeyNames();
        if (w.size() != 2 || std::find(keys.begin(), keys.end(), w[1]) == keys.end())
            return bad("expected 'key K' with K one of Return Escape Backspace Up Down Left Right W A S D P O");
        a.kind = Kind::Key;
        a.key = w[1];
    } else if (verb == "pad") {
        const auto& buttons = PadButtonNames();
        if (w.size() != 2 || std::find(buttons.begin(), buttons.end(), w[1]) == buttons.end())
            return bad("expected 'pad B' with B one of A B X Y Back Start LB RB L3 R3 Up Down Left Right");
        a.kind = Kind::Pad;
        a.key = w[1];
    } else if (verb == "click") {
        if (w.size() < 2) return bad("expected 'click NAME' with the name of an interface object");
        a.kind = Kind::Click;
        // The name may hold blanks: "click Next Level" looks for "Next Level". Runs of blanks
        // shrink to one, so a name with two in a row cannot be written, nor one with a semicolon.
        for (size_t i = 1; i < w.size(); ++i) a.target += (i > 1 ? " " : "") + w[i];
    } else {
        return bad("unknown action '" + verb + "'");
    }
    // "  place   2 1" becomes "place 2 1". Simulator::State compares this text with "hint", so it
    // must not keep stray blanks.
    for (size_t i = 0; i < w.size(); ++i) a.text += (i ? " " : "") + w[i];
    return a;
}

std::optional<std::vector<SimAction>> SimAction::ParseList(const std::string& script,
                                                           std::string& error) {
    std::vector<SimAction> actions;
    std::string part;
    std::istringstream in(script);
    while (std::getline(in, part, ';')) {
        // Lets a script end in ";" or be empty; an empty one gives an empty list, not a failure.
        if (Words(part).empty()) continue;
        std::optional<SimAction> a = Parse(part, error);
        if (!a) return std::nullopt;
        actions.push_back(*a);
    }
    return actions;
}
