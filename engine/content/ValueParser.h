#pragma once

#include <concepts>
#include <cstddef>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace qv {

// Why a JSON value could not be read: the message, and where inside the value (a JSON pointer
// suffix such as "/2" for the third item of a list; empty for the value itself).
struct ParseFailure {
    std::string at;
    std::string message;
};

// Reads plain field values from JSON. Each returns false and fills `failure` when the value
// has the wrong form.
class ValueParser {
public:
    static bool Parse(const nlohmann::json& value, bool& out, ParseFailure& failure);
    static bool Parse(const nlohmann::json& value, long long& out, ParseFailure& failure);
    static bool Parse(const nlohmann::json& value, double& out, ParseFailure& failure);
    static bool Parse(const nlohmann::json& value, std::string& out, ParseFailure& failure);
    // [x, y]
    static bool Parse(const nlohmann::json& value, Vec2& out, ParseFailure& failure);
    // [x, y, z]
    static bool Parse(const nlohmann::json& value, Vec3& out, ParseFailure& failure);
    // [r, g, b] or [r, g, b, a] with channels from 0 to 1, or "#rrggbb" / "#rrggbbaa"
    static bool Parse(const nlohmann::json& value, Color& out, ParseFailure& failure);

    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, long long>)
    static bool Parse(const nlohmann::json& value, I& out, ParseFailure& failure) {
        long long wide = 0;
        if (!Parse(value, wide, failure)) return false;
        if (!InRange<I>(wide)) {
            failure = {"", "integer out of range"};
            return false;
        }
        out = static_cast<I>(wide);
        return true;
    }

    // A number within a float's range.
    static bool Parse(const nlohmann::json& value, float& out, ParseFailure& failure);

    template <class V>
    static bool Parse(const nlohmann::json& value, std::vector<V>& out, ParseFailure& failure) {
        return ParseList(value, out, failure,
                         [](const nlohmann::json& item, V& v, ParseFailure& f) { return Parse(item, v, f); });
    }

    // A list whose items are read by `parseItem(item, V&, ParseFailure&)`.
    template <class V, class ParseItem>
    static bool ParseList(const nlohmann::json& value, std::vector<V>& out, ParseFailure& failure,
                          ParseItem parseItem) {
        if (!IsList(value)) {
            failure = {"", "expected a list"};
            return false;
        }
        std::vector<V> items(ListSize(value));
        for (size_t i = 0; i < items.size(); ++i) {
            V item{};
            if (!parseItem(ListItem(value, i), item, failure)) {
                failure.at = "/" + std::to_string(i) + failure.at;
                return false;
            }
            items[i] = std::move(item);
        }
        out = std::move(items);
        return true;
    }

    static bool IsNull(const nlohmann::json& value);
    static bool IsList(const nlohmann::json& value);
    static size_t ListSize(const nlohmann::json& value);
    static const nlohmann::json& ListItem(const nlohmann::json& value, size_t index);

private:
    template <class I>
    static bool InRange(long long v) {
        if constexpr (std::is_signed_v<I>) {
            return v >= static_cast<long long>(std::numeric_limits<I>::min()) &&
                   v <= static_cast<long long>(std::numeric_limits<I>::max());
        } else {
            return v >= 0 && static_cast<unsigned long long>(v) <= std::numeric_limits<I>::max();
        }
    }
};

} // namespace qv
