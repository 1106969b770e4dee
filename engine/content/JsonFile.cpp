#include "engine/content/JsonFile.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonLimits.h"

namespace qv {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; designers need the rest.
std::string WithoutExceptionId(const std::string& what) {
    size_t close = what.find("] ");
    return what.starts_with("[json.exception") && close != std::string::npos ? what.substr(close + 2) : what;
}

} // namespace

// Templates and scenes are object trees a few levels deep and well under a megabyte.
const JsonLimits kLimits{.maxBytes = 4 * 1024 * 1024, .maxDepth = 64, .comments = true};

bool JsonFile::Read(const std::filesystem::path& path, const std::string& label, nlohmann::json& out,
                    ContentError& error) {
    std::string text, reason;
    if (!kLimits.ReadFile(path, text, reason)) {
        error = {label, "", reason};
        return false;
    }
    return Parse(text, label, out, error);
}

bool JsonFile::Parse(std::string_view text, const std::string& label, nlohmann::json& out,
                     ContentError& error) {
    std::string reason;
    if (!kLimits.Check(text, reason)) {
        error = {label, "", reason};
        return false;
    }
    try {
        out = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = {label, "", "not valid JSON: " + WithoutExceptionId(e.what())};
        return false;
    }
    return true;
}

} // namespace qv
