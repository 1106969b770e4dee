#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Builds JSON pointers ("/children/0/components/1") for messages about content files.
class JsonPointer {
public:
    static std::string Child(const std::string& pointer, std::string_view key);
    static std::string Child(const std::string& pointer, size_t index);
};

} // namespace qv
