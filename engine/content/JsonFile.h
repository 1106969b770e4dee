#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"

namespace qv {

// Reads a content file as JSON (comments allowed). On failure fills `error` with the file's
// label and where the text went wrong. A file over 4 MiB or nested more than 64 deep is
// refused before it is parsed.
class JsonFile {
public:
    static bool Read(const std::filesystem::path& path, const std::string& label,
                     nlohmann::json& out, ContentError& error);
    // The same checks for text already in memory.
    static bool Parse(std::string_view text, const std::string& label, nlohmann::json& out,
                      ContentError& error);
};

} // namespace qv
