/*
 * Declares the file system that works on real files; the calls report a text through `error`,
 * except IsFile, which only answers yes or no.
 */
#pragma once

#include "engine/storage/FileSystem.h"

namespace qv {

// The operating system's files, through POSIX calls.
class RealFileSystem : public FileSystem {
public:
    bool IsFile(const std::string& path) const override;
    // A default argument on a virtual method comes from the static type of the call, so this
    // `kNoLimit` applies to calls made through RealFileSystem itself.
    bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                  size_t maxBytes = kNoLimit) const override;
    bool ListFolder(const std::string& folder, std::vector<std::string>& names,
                    std::string& error) const override;
    bool CreateDirectories(const std::string& path, std::string& error) override;
    // Ownership of the file goes to the caller.
    std::unique_ptr<WritableFile> CreateUniqueFile(const std::string& folder,
                                                   const std::string& prefix, std::string& path,
                                                   std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override;
    bool SyncDirectory(const std::string& folder, std::string& error) override;
};

} // namespace qv
