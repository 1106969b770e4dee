#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace qv {

// Parses a text that a person wrote (a level, a catalogue) as strict JSON. On failure `why`
// says where, as "line L, column C", and what is wrong: text that is not UTF-8, or the JSON
// syntax error.
class JsonText {
public:
    static bool Parse(const std::string& text, nlohmann::json& out, std::string& why);
    // The line and column (both from 1) of the byte at `offset` (from 0).
    static std::string Position(const std::string& text, size_t offset);
    // The offset of the first byte that is not part of well-formed UTF-8, or npos.
    static size_t FirstBadUtf8(const std::string& text);
};

} // namespace qv
