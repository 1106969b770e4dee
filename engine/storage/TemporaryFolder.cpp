/*
 * Makes a uniquely named temporary folder and deletes it on destruction.
 */
#include "engine/storage/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace qv {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the X's inside `pattern`, which holds the real name afterwards.
    if (!error && ::mkdtemp(pattern.data())) path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code error;
    // The error_code overload reports failures without throwing from the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
}

} // namespace qv
