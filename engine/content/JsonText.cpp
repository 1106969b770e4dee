#include "engine/content/JsonText.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace qv {

std::string JsonText::Position(const std::string& text, size_t offset) {
    offset = std::min(offset, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

size_t JsonText::FirstBadUtf8(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (lead < 0x80) length = 1;
        else if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;      // no overlong forms
            else if (lead == 0xED) high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            else if (lead == 0xF4) high = 0x8F; // nothing above U+10FFFF
        } else {
            return i;
        }
        if (i + length > size) return i;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char b = bytes[i + k];
            const unsigned char min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
            if (b < min || b > max) return i;
        }
        i += length;
    }
    return std::string::npos;
}

bool JsonText::Parse(const std::string& text, nlohmann::json& out, std::string& why) {
    if (size_t bad = FirstBadUtf8(text); bad != std::string::npos) {
        why = Position(text, bad) + ": is not UTF-8 text";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann counts the byte it stopped at from 1; its message repeats the position,
        // which is given here once, before the reason.
        std::string reason = e.what();
        if (size_t at = reason.find(": "); reason.starts_with("[json.exception") && at != std::string::npos)
            reason = reason.substr(at + 2);
        if (size_t at = reason.find(": "); reason.starts_with("parse error") && at != std::string::npos)
            reason = reason.substr(at + 2);
        why = Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": is not valid JSON (" + reason + ")";
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double's range ("number overflow parsing '1e999'") is refused as
        // out of range, with no position: it is placed at the number it quotes.
        std::string reason = e.what();
        if (size_t at = reason.find("] "); reason.starts_with("[json.exception") && at != std::string::npos)
            reason = reason.substr(at + 2);
        size_t offset = 0;
        if (size_t open = reason.find('\''), close = reason.rfind('\'');
            open != std::string::npos && close > open + 1)
            offset = std::min(text.find(reason.substr(open + 1, close - open - 1)), text.size());
        why = Position(text, offset) + ": is not valid JSON (" + reason + ")";
        return false;
    }
    return true;
}

} // namespace qv
