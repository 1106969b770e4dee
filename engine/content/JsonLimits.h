#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// How large and how deeply nested a JSON file read from outside may be. Both are checked
// before the text is parsed: a parsed value costs many times its text, so an outsized or
// absurdly nested file is refused while it is still bytes, and refusing it costs no more
// memory than the size limit.
struct JsonLimits {
    size_t maxBytes = 4 * 1024 * 1024;
    int maxDepth = 64;
    // Content files may hold // and /* */ comments; brackets inside them do not nest.
    bool comments = false;

    // Reads the whole file, refusing it unread past `maxBytes`; `error` says why it failed.
    bool ReadFile(const std::filesystem::path& path, std::string& text, std::string& error) const;
    // Checks the size and the nesting of arrays and objects; `error` says which limit the text
    // breaks and where.
    bool Check(std::string_view text, std::string& error) const;

private:
    std::string TooLarge() const;
};

} // namespace qv
