/*
 * Turns palette text into a map from key to named colour and answers lookups by key or by name.
 * LoadFromFile reads the whole file and passes it to Parse, which checks each line before handing
 * it to Define. The first bad line ends the parse, and entries from the lines before it stay
 * defined.
 */
#include "engine/render/Palette.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace qv {
namespace {

// The '#' is optional, and six digits mean alpha 255: "#FF8000" gives 255, 128, 0, 255. Every
// digit is checked first because std::stoi throws on "G0" and reads "1G" as 1.
std::optional<Color> ParseHexColor(const std::string& text) {
    std::string hex = text.starts_with("#") ? text.substr(1) : text;
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    auto byte = [&](size_t at) {
        return static_cast<uint8_t>(std::stoi(hex.substr(at, 2), nullptr, 16));
    };
    return Color::FromRgba8(byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 255);
}

bool IsUsableKey(char key) {
    return std::isgraph(static_cast<unsigned char>(key)) && key != Palette::kTransparentKey &&
           key != '#';
}

} // namespace

// Replaces whatever the key held before; the check for duplicates is in Parse.
void Palette::Define(char key, std::string name, Color color) {
    byKey_[key] = {std::move(name), color};
}

bool Palette::Parse(std::string_view text, const std::string& sourceName) {
    std::istringstream in{std::string(text)};
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        Log::Error(sourceName + ":" + std::to_string(lineNumber) + ": " + why);
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        std::istringstream fields(line);
        std::string key, name, hex, extra;
        if (!(fields >> key) || key[0] == '#') continue;
        if (!(fields >> name >> hex) || (fields >> extra))
            return fail("expected 'KEY NAME #RRGGBB[AA]'");
        if (key.size() != 1 || !IsUsableKey(key[0]))
            return fail("the key '" + key + "' must be one visible character other than '.' and '#'");
        auto color = ParseHexColor(hex);
        if (!color) return fail("'" + hex + "' is not a colour (#RRGGBB or #RRGGBBAA)");
        // The map is not emptied between parses, so this also refuses a key that an earlier file
        // or Define set.
        if (byKey_.contains(key[0])) return fail("the key '" + key + "' is defined twice");
        if (KeyOfName(name)) return fail("the colour name '" + name + "' is defined twice");
        Define(key[0], name, *color);
    }
    return true;
}

bool Palette::LoadFromFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        Log::Error(path + ": cannot read the palette");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

std::optional<Color> Palette::ColorOfKey(char key) const {
    // Answered before the map is searched, so an entry defined under '.' has no effect here.
    if (key == kTransparentKey) return Color::clear();
    auto it = byKey_.find(key);
    if (it == byKey_.end()) return std::nullopt;
    return it->second.color;
}

std::optional<Color> Palette::ColorOfName(std::string_view name) const {
    for (const auto& [key, entry] : byKey_)
        if (entry.name == name) return entry.color;
    return std::nullopt;
}

// Walks the map in key order, so if Define gave two keys one name, the lower key is returned.
std::optional<char> Palette::KeyOfName(std::string_view name) const {
    for (const auto& [key, entry] : byKey_)
        if (entry.name == name) return key;
    return std::nullopt;
}

} // namespace qv
