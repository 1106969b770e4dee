#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace qv {

using SettingValue = std::variant<int, float, std::string>;
using SettingValues = std::map<std::string, SettingValue, std::less<>>;

// The JSON form of stored settings (docs/storage.md):
//   {"format": 1, "ints": {...}, "floats": {...}, "strings": {...}}
class SettingsFile {
public:
    static constexpr int kFormat = 1;
    // A few keys take a few hundred bytes; a larger file is refused unread.
    static constexpr size_t kMaxBytes = 1024 * 1024;

    static std::string Encode(const SettingValues& values);
    // False with what is wrong when `text` is not a settings file; `out` is then untouched.
    static bool Decode(std::string_view text, SettingValues& out, std::string& error);
};

} // namespace qv
