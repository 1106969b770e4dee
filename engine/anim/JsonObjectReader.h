#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ValueParser.h"

namespace qv {

// Reads the members of one JSON object of a content file, recording the first fault as a
// ContentError with the file and the JSON pointer. Later reads after a fault do nothing.
class JsonObjectReader {
public:
    JsonObjectReader(const nlohmann::json& object, std::string pointer, ContentError& error);

    bool ok() const { return error_.message.empty(); }
    const std::string& pointer() const { return pointer_; }
    std::string PointerOf(std::string_view key) const { return pointer_ + "/" + std::string(key); }

    template <class V>
    bool Read(std::string_view key, V& out, bool required = false) {
        const nlohmann::json* value = Member(key, required);
        if (!value) return false;
        ParseFailure failure;
        if (ValueParser::Parse(*value, out, failure)) return true;
        Fail(PointerOf(key) + failure.at, failure.message);
        return false;
    }
    // A member that must be a list (items are then read by the caller); none when absent.
    const nlohmann::json* List(std::string_view key, bool required = false);
    const nlohmann::json* Object(std::string_view key, bool required = false);
    // Fails on any member not in `known`.
    bool Finish(std::initializer_list<std::string_view> known);
    void Fail(std::string pointer, std::string message);

private:
    const nlohmann::json* Member(std::string_view key, bool required);

    const nlohmann::json& object_;
    std::string pointer_;
    ContentError& error_;
};

} // namespace qv
