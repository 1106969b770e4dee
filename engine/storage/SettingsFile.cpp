/*
 * Translates between the in-memory map of settings and JSON text that groups the values by type.
 * Encode puts each value in the section of its variant alternative. Decode runs the other way:
 * Parse checks the limits and the syntax, then DecodeSection reads one section at a time into a
 * shared map, so a key used by two sections is noticed. The first problem ends the decoding with a
 * message worded to follow "is broken: " in the log.
 */
#include "engine/storage/SettingsFile.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/JsonLimits.h"

namespace qv {

namespace {

using Json = nlohmann::json;

// The position is the link between the tables: it must match the alternatives of SettingValue as
// well as kDecoders and kExpected in DecodeSection. A new type goes at the same index in all of
// them.
constexpr const char* kSections[] = {"ints", "floats", "strings"};

// The section a value is stored in; the variant's alternatives are in the same order.
const char* SectionOf(const SettingValue& value) { return kSections[value.index()]; }

bool DecodeInt(const Json& json, SettingValue& out) {
    // The library holds 3.0 as a floating-point number, so it is refused here even though its
    // value is whole.
    if (!json.is_number_integer()) return false;
    // Large unsigned numbers need their own check: 18446744073709551615 read as int64_t would
    // become -1 and pass the range test below.
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(value);
        return true;
    }
    auto value = json.get<int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

bool DecodeFloat(const Json& json, SettingValue& out) {
    // Whole numbers are accepted too, so a hand-written 2 in "floats" loads as 2.0f.
    if (!json.is_number()) return false;
    double value = json.get<double>();
    // The range is checked before the cast, because 1e39 is a finite double that no finite float
    // can hold.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(value);
    return true;
}

bool DecodeString(const Json& json, SettingValue& out) {
    if (!json.is_string()) return false;
    out = json.get<std::string>();
    return true;
}

bool DecodeSection(const Json& root, size_t section, SettingValues& values, std::string& error) {
    const char* name = kSections[section];
    auto it = root.find(name);
    // An absent section counts as empty.
    if (it == root.end()) return true;
    if (!it->is_object()) {
        error = std::string("\"") + name + "\" is not an object";
        return false;
    }
    static constexpr bool (*kDecoders[])(const Json&, SettingValue&) = {DecodeInt, DecodeFloat,
                                                                        DecodeString};
    static constexpr const char* kExpected[] = {"a whole number that fits in 32 bits",
                                                "a finite number", "a string"};
    for (const auto& [key, json] : it->items()) {
        SettingValue value;
        // One bad value refuses the whole file instead of being skipped, so the caller never gets
        // half of the settings.
        if (!kDecoders[section](json, value)) {
            error = std::string("\"") + name + "\" key \"" + key + "\" is not " + kExpected[section];
            return false;
        }
        // A JSON object holds a key once, so a clash here comes from an earlier section. emplace
        // keeps the earlier entry, whose type then names that section in the message.
        auto [existing, added] = values.emplace(key, std::move(value));
        if (!added) {
            error = "key \"" + key + "\" is in both \"" + SectionOf(existing->second) +
                    "\" and \"" + name + "\"";
            return false;
        }
    }
    return true;
}

bool Parse(std::string_view text, Json& root, std::string& error) {
    const JsonLimits limits{.maxBytes = SettingsFile::kMaxBytes, .maxDepth = 16};
    std::string reason;
    // Runs ahead of the parser, so text over the limits is never parsed.
    if (!limits.Check(text, reason)) {
        error = "it " + reason;
        return false;
    }
    // parse_error derives from exception, so its handler has to come first or the byte offset
    // would be lost.
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // e.what() starts with the library's own prefix; the byte offset says enough.
        error = "it is not valid JSON (error at byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const Json::exception&) {
        // The parser's other refusal: a number too large for a double, such as 1e400.
        error = "it is not valid JSON (a number is too large)";
        return false;
    }
    return true;
}

} // namespace

std::string SettingsFile::Encode(const SettingValues& values) {
    Json root = {{"format", kFormat}};
    // Creates the sections up front, so those without values are still written, as empty objects.
    for (const char* section : kSections) root[section] = Json::object();
    for (const auto& entry : values)
        std::visit([&](const auto& v) { root[SectionOf(entry.second)][entry.first] = v; },
                   entry.second);
    // Keys and texts that are not valid UTF-8 are stored with replacement characters.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool SettingsFile::Decode(std::string_view text, SettingValues& out, std::string& error) {
    Json root;
    if (!Parse(text, root, error)) return false;
    if (!root.is_object()) {
        error = "the top level is not a JSON object";
        return false;
    }
    // A file without "format" is read as the current one; only a differing value is refused.
    if (auto format = root.find("format"); format != root.end() && *format != kFormat) {
        error = "\"format\" is " + format->dump() + ", but this build reads format " +
                std::to_string(kFormat);
        return false;
    }
    // Filled apart from `out` and moved there after the last section, which keeps `out` untouched
    // on failure.
    SettingValues values;
    for (size_t section = 0; section < std::size(kSections); ++section)
        if (!DecodeSection(root, section, values, error)) return false;
    out = std::move(values);
    return true;
}

} // namespace qv
