/*
 * Appends one step to a JSON pointer, escaping keys so that "a/b~c" becomes "a~1b~0c"; an index
 * needs no escaping.
 */
#include "engine/content/JsonPointer.h"

namespace qv {

std::string JsonPointer::Child(const std::string& pointer, std::string_view key) {
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonPointer::Child(const std::string& pointer, size_t index) {
    return pointer + "/" + std::to_string(index);
}

} // namespace qv
