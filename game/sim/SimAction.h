#pragma once

#include <optional>
#include <string>
#include <vector>

// One step of a simulator script: what a player does between two settled states.
struct SimAction {
    enum class Kind { Place, Drop, Undo, Restart, Wait, Key, Pad, Click, Hint };

    Kind kind = Kind::Wait;
    int x = 0, y = 0;          // place: the cell
    float wx = 0, wy = 0;      // drop: the world point
    double seconds = 0;        // wait
    std::string key;           // key: one of KeyNames(); pad: one of PadButtonNames()
    std::string target;        // click: the name of the interface object
    std::string text;          // the action as written, blanks tidied ("place 2 1")

    // Reads "A; A; ...": blanks around words are ignored, empty entries are skipped. None, with
    // `error` naming the action, when one is not understood.
    static std::optional<std::vector<SimAction>> ParseList(const std::string& script,
                                                           std::string& error);
    static std::optional<SimAction> Parse(const std::string& text, std::string& error);
    // The keys a script may press.
    static const std::vector<std::string>& KeyNames();
    // The controller buttons a script may press: the face buttons, Back, Start, the shoulder
    // and stick buttons, and the d-pad's four directions.
    static const std::vector<std::string>& PadButtonNames();
};
