#include "engine/content/JsonFile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace qv {

namespace {

// nlohmann's messages start with "[json.exception.parse_error.101] "; designers need the rest.
std::string WithoutExceptionId(const std::string& what) {
    size_t close = what.find("] ");
    return what.starts_with("[json.exception") && close != std::string::npos ? what.substr(close + 2) : what;
}

} // namespace

bool JsonFile::Read(const std::filesystem::path& path, const std::string& label, nlohmann::json& out,
                    ContentError& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = {label, "", "can't be read"};
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        out = nlohmann::json::parse(text.str(), nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        error = {label, "", "not valid JSON: " + WithoutExceptionId(e.what())};
        return false;
    }
    return true;
}

} // namespace qv
