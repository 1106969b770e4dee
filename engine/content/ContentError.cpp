/*
 * Joins the fields into one line, skipping an empty file or pointer.
 */
#include "engine/content/ContentError.h"

namespace qv {

std::string ContentError::Text() const {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!pointer.empty()) text += pointer + ": ";
    return text + message;
}

} // namespace qv
