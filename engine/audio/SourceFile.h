#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace qv {

// The whole text of the file at `path`, as the music and sound recipe readers take it; none,
// with `error` set to "PATH: cannot be read", when the file cannot be opened.
inline std::optional<std::string> ReadSourceFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace qv
