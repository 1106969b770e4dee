/*
 * Checks and reads one JSON object, using the caller's ContentError as the only record of success.
 * Member is the gate for List, Object and the header's Read: it returns null once a fault is
 * recorded, so callers can chain reads and test once with Finish. Readers of nested objects that
 * share the error stop together.
 */
#include "engine/anim/JsonObjectReader.h"

#include <algorithm>

namespace qv {

JsonObjectReader::JsonObjectReader(const nlohmann::json& object, std::string pointer, ContentError& error)
    : object_(object), pointer_(std::move(pointer)), error_(error) {
    // This also makes ok() false, which keeps Member from calling find on a value that is not an
    // object.
    if (!object_.is_object()) Fail(pointer_, "expected an object");
}

const nlohmann::json* JsonObjectReader::Member(std::string_view key, bool required) {
    if (!ok()) return nullptr;
    auto it = object_.find(key);
    if (it == object_.end()) {
        if (required) Fail(PointerOf(key), "missing");
        return nullptr;
    }
    return &*it;
}

const nlohmann::json* JsonObjectReader::List(std::string_view key, bool required) {
    const nlohmann::json* value = Member(key, required);
    if (value && !value->is_array()) {
        Fail(PointerOf(key), "expected a list");
        return nullptr;
    }
    return value;
}

const nlohmann::json* JsonObjectReader::Object(std::string_view key, bool required) {
    const nlohmann::json* value = Member(key, required);
    if (value && !value->is_object()) {
        Fail(PointerOf(key), "expected an object");
        return nullptr;
    }
    return value;
}

bool JsonObjectReader::Finish(std::initializer_list<std::string_view> known) {
    if (!ok()) return false;
    for (auto it = object_.begin(); it != object_.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) {
            Fail(PointerOf(it.key()), "unknown field");
            return false;
        }
    return true;
}

void JsonObjectReader::Fail(std::string pointer, std::string message) {
    // Keeps the first fault. A message must not be empty, because ok() tests exactly that.
    if (!ok()) return;
    error_.pointer = std::move(pointer);
    error_.message = std::move(message);
}

} // namespace qv
