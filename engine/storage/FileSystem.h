#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace qv {

// A file being written. Every call returns false with a reason on failure.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual bool Write(std::span<const uint8_t> bytes, std::string& error) = 0;
    // Pushes what was written to the disk itself, not just the system's cache.
    virtual bool Sync(std::string& error) = 0;
    virtual bool Close(std::string& error) = 0;
};

// The few file operations storage needs, behind an interface so tests can make them fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    static constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();

    // True when `path` names a regular file.
    virtual bool IsFile(const std::string& path) const = 0;
    // Reads the whole file. A file larger than `maxBytes` is refused without reading it all,
    // so an outsized file never takes more memory than the limit.
    virtual bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                          size_t maxBytes = kNoLimit) const = 0;
    // The names of the entries of `folder` (no "." or ".."); none when there is no such folder.
    virtual bool ListFolder(const std::string& folder, std::vector<std::string>& names,
                            std::string& error) const = 0;
    // Makes the folder and its parents; true when the folder exists afterwards.
    virtual bool CreateDirectories(const std::string& path, std::string& error) = 0;
    // Makes a new, empty file in `folder` whose name starts with `prefix` and that no other
    // file has; its path goes to `path`. None on failure.
    virtual std::unique_ptr<WritableFile> CreateUniqueFile(const std::string& folder,
                                                           const std::string& prefix,
                                                           std::string& path,
                                                           std::string& error) = 0;
    // Replaces `to` in one step if it exists.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    // True when the file is gone afterwards, also when it was never there.
    virtual bool Remove(const std::string& path, std::string& error) = 0;
    // Makes a rename inside the folder survive a power cut.
    virtual bool SyncDirectory(const std::string& folder, std::string& error) = 0;
};

} // namespace qv
