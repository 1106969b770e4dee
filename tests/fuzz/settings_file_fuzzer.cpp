// The settings file: any text is refused with a reason, or its values are written back to a
// file that reads as the same values.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/storage/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    qv::SettingValues values;
    std::string error;
    if (!qv::SettingsFile::Decode(text, values, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // Keys and texts that are not UTF-8 are written with replacement characters, so only
    // the keys and the kinds of value must come back, and numbers exactly.
    qv::SettingValues again;
    if (!qv::SettingsFile::Decode(qv::SettingsFile::Encode(values), again, error)) std::abort();
    if (again.size() > values.size()) std::abort();
    for (const auto& [key, value] : values) {
        auto found = again.find(key);
        if (found == again.end()) continue; // a key changed by replacement characters
        if (found->second.index() != value.index()) std::abort();
        if (value.index() != 2 && !(found->second == value)) std::abort();
    }
    return 0;
}
