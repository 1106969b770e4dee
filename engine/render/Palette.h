#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace qv {

// The game's colours, each with a name and a one-character key that pixel maps draw with.
// The key '.' is always transparent. Format: docs/sprites.md.
class Palette {
public:
    static constexpr char kTransparentKey = '.';

    // Parses a palette file's text; false, with a log line naming the source and line, when a
    // line is malformed or a key or name is defined twice.
    bool Parse(std::string_view text, const std::string& sourceName);
    bool LoadFromFile(const std::string& path);

    void Define(char key, std::string name, Color color);
    std::optional<Color> ColorOfKey(char key) const;
    std::optional<Color> ColorOfName(std::string_view name) const;
    std::optional<char> KeyOfName(std::string_view name) const;
    size_t size() const { return byKey_.size(); }

private:
    struct Entry {
        std::string name;
        Color color;
    };
    std::map<char, Entry> byKey_;
};

} // namespace qv
