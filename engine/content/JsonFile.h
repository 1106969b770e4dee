#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/content/ContentError.h"

namespace qv {

// Reads a content file as JSON (comments allowed). On failure fills `error` with the file's
// label and where the text went wrong.
class JsonFile {
public:
    static bool Read(const std::filesystem::path& path, const std::string& label,
                     nlohmann::json& out, ContentError& error);
};

} // namespace qv
