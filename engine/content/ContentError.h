#pragma once

#include <string>

namespace qv {

// A fault in a content file: which file, where in it (a JSON pointer such as
// "/children/0/components/1/fields/sortingOrder"; empty for the file as a whole) and what.
struct ContentError {
    std::string file;
    std::string pointer;
    std::string message;

    // "file: /pointer: message", the one line a designer reads in the log.
    std::string Text() const;
};

} // namespace qv
