/*
 * Saves a file by writing a temporary beside it and renaming that over the target. Write leads
 * each save through create, write, flush, close, rename and folder flush, and the order matters:
 * the rename must not expose bytes that are not yet on the disk.
 */
#include "engine/storage/AtomicFileWriter.h"

#include "engine/core/Log.h"

namespace qv {

namespace {

struct SplitPath {
    std::string folder;
    std::string fileName;
};

SplitPath Split(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return {".", path};
    // "/a.bin" needs its own case, as the text before its slash is empty.
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

} // namespace

std::string AtomicFileWriter::TemporaryPrefix(const std::string& fileName) {
    return "." + fileName + ".tmp-";
}

bool AtomicFileWriter::WriteTemporary(WritableFile& file, std::span<const uint8_t> bytes,
                                      std::string& error) {
    // Stops at the first failure, so `error` keeps that step's reason.
    return file.Write(bytes, error) && file.Sync(error) && file.Close(error);
}

bool AtomicFileWriter::Write(const std::string& path, std::span<const uint8_t> bytes,
                             std::string& error) {
    SplitPath parts = Split(path);
    std::string temporary;
    std::string reason;
    auto file = files_.CreateUniqueFile(parts.folder, TemporaryPrefix(parts.fileName), temporary,
                                        reason);
    bool written = file && WriteTemporary(*file, bytes, reason);
    file.reset(); // closes the file if a step before Close failed
    if (written) written = files_.Rename(temporary, path, reason);
    if (!written) {
        std::string ignored;
        if (!temporary.empty()) files_.Remove(temporary, ignored);
        error = "couldn't save '" + path + "', the old file is kept: " + reason;
        return false;
    }
    // The new file is already in place here, so a failure is only logged.
    if (!files_.SyncDirectory(parts.folder, reason))
        Log::Warning("Saved '" + path + "', but " + reason);
    return true;
}

} // namespace qv
