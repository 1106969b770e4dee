/*
 * Replaces a file by renaming a finished sibling over it, and condenses size and modification time
 * into a comparable string.
 */
#include "engine/ui/CacheFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

namespace qv {

void ReplaceCacheFile(const std::string& path, const std::string& bytes) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The process id keeps two processes from writing to the same temporary file.
    const std::string part = path + ".tmp-" + std::to_string(::getpid());
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing brings out errors still hidden by buffering, before the rename can replace the
        // old file.
        if (!out.flush()) {
            fs::remove(part, error);
            return;
        }
    }
    fs::rename(part, path, error);
    if (error) fs::remove(part, error);
}

std::string FileStamp(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return "-";
    return std::to_string(static_cast<long long>(info.st_size)) + " " +
           std::to_string(static_cast<long long>(info.st_mtim.tv_sec)) + "." +
           std::to_string(static_cast<long long>(info.st_mtim.tv_nsec));
}

} // namespace qv
