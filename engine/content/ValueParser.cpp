/*
 * Checks the form of a JSON value and converts it to a plain type, or returns false with the
 * reason in failure. The vector and colour forms share NumberList, and the list helpers at the end
 * serve the templates in the header.
 */
#include "engine/content/ValueParser.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonNumber.h"

namespace qv {

namespace {

bool Fail(ParseFailure& failure, std::string message) {
    // The place stays empty because the fault is in the value itself; ParseList puts "/2" in front
    // when that value is item 2 of a list.
    failure = {"", std::move(message)};
    return false;
}

// out needs room for maxSize floats. Entries past the end of a shorter list keep what the caller
// put there.
bool NumberList(const nlohmann::json& value, size_t minSize, size_t maxSize, float* out) {
    if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
    for (size_t i = 0; i < value.size(); ++i)
        if (!FloatOf(value[i], out[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseHexColor(const std::string& text, Color& out) {
    // 7 or 9 characters mean # plus 3 or 4 full pairs, so text[i + 1] below stays inside the text.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 1; i < text.size(); i += 2) {
        int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        // In "#ff8000", i = 3 reads "80": 8 * 16 + 0 = 128 goes to channel (3 - 1) / 2 = 1.
        // Without a fourth pair alpha stays 255.
        channels[(i - 1) / 2] = static_cast<uint8_t>(high * 16 + low);
    }
    out = Color::FromRgba8(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace

bool ValueParser::Parse(const nlohmann::json& value, bool& out, ParseFailure& failure) {
    if (!value.is_boolean()) return Fail(failure, "expected true or false");
    out = value.get<bool>();
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, long long& out, ParseFailure& failure) {
    // Unsigned values are tested first because is_number_integer is true for them too.
    // 9223372036854775808, one above the long long maximum, is refused here instead of turning
    // negative.
    if (value.is_number_unsigned()) {
        auto wide = value.get<unsigned long long>();
        if (wide > static_cast<unsigned long long>(std::numeric_limits<long long>::max()))
            return Fail(failure, "integer out of range");
        out = static_cast<long long>(wide);
        return true;
    }
    // A number written with a fraction, such as 3.0, is held as floating point by nlohmann and so
    // is refused.
    if (!value.is_number_integer()) return Fail(failure, "expected an integer");
    out = value.get<long long>();
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, double& out, ParseFailure& failure) {
    if (!value.is_number()) return Fail(failure, "expected a number");
    out = value.get<double>();
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, float& out, ParseFailure& failure) {
    if (!value.is_number()) return Fail(failure, "expected a number");
    if (!FloatOf(value, out)) return Fail(failure, "number out of range");
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, std::string& out, ParseFailure& failure) {
    if (!value.is_string()) return Fail(failure, "expected a string");
    out = value.get<std::string>();
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, Vec2& out, ParseFailure& failure) {
    float v[2];
    if (!NumberList(value, 2, 2, v)) return Fail(failure, "expected [x, y]");
    out = {v[0], v[1]};
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, Vec3& out, ParseFailure& failure) {
    float v[3];
    if (!NumberList(value, 3, 3, v)) return Fail(failure, "expected [x, y, z]");
    out = {v[0], v[1], v[2]};
    return true;
}

bool ValueParser::Parse(const nlohmann::json& value, Color& out, ParseFailure& failure) {
    const char* expected = "expected a colour: [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\"";
    if (value.is_string()) {
        if (!ParseHexColor(value.get<std::string>(), out)) return Fail(failure, expected);
        return true;
    }
    // Alpha starts at 1, so [1, 0, 0] is opaque and passes the range check below.
    float v[4] = {0, 0, 0, 1};
    if (!NumberList(value, 3, 4, v)) return Fail(failure, expected);
    for (float channel : v)
        if (channel < 0 || channel > 1) return Fail(failure, "colour channels go from 0 to 1");
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool ValueParser::IsNull(const nlohmann::json& value) { return value.is_null(); }
bool ValueParser::IsList(const nlohmann::json& value) { return value.is_array(); }
size_t ValueParser::ListSize(const nlohmann::json& value) { return value.size(); }
// index must be below ListSize, because nlohmann's const operator[] does no bounds check.
const nlohmann::json& ValueParser::ListItem(const nlohmann::json& value, size_t index) {
    return value[index];
}

} // namespace qv
