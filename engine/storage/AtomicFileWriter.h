#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/storage/FileSystem.h"

namespace qv {

// Replaces a file in one step: the bytes go to a temporary file in the same folder, are
// flushed to the disk, and the temporary is renamed over the old file. When any step fails
// the temporary is removed, the old file stays as it was, and the reason is returned.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(FileSystem& files) : files_(files) {}

    bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

    // The temporary files of `fileName` start with this, so they can be told from other files.
    static std::string TemporaryPrefix(const std::string& fileName);

private:
    bool WriteTemporary(WritableFile& file, std::span<const uint8_t> bytes, std::string& error);

    FileSystem& files_;
};

} // namespace qv
