#pragma once

#include <string>

namespace qv {

// Writes a cache file whole or not at all: into a temporary file beside it, then renamed over
// it, so a reader sees the old file or the new one, never half of one. A failed write leaves the
// old file and no temporary one; a cache that cannot be written is only a slower next start.
void ReplaceCacheFile(const std::string& path, const std::string& bytes);

// "size seconds.nanoseconds" of a file or folder, "-" when there is none: what a cache entry
// keeps of a file it depends on, to notice that the file changed.
std::string FileStamp(const std::string& path);

} // namespace qv
