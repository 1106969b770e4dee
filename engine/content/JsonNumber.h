#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

namespace qv {

// The value of a JSON integer as a long long, without wrap-around: the parser keeps integers
// above the signed range as unsigned, and reading 18446744073709551615 as signed would give
// -1. Such a value reads as the largest long long instead, so every range check refuses it.
// `value` must hold an integer (is_number_integer()).
inline long long WholeNumberOf(const nlohmann::json& value) {
    if (value.is_number_unsigned() &&
        value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<long long>::max()))
        return std::numeric_limits<long long>::max();
    return value.get<long long>();
}

// A JSON number as a float; false when it is no number or lies beyond a float's range (a
// double that large has no float to convert to).
inline bool FloatOf(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    double wide = value.get<double>();
    if (!(std::fabs(wide) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(wide);
    return true;
}

} // namespace qv
