#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/storage/FileSystem.h"

namespace qv {

// What the next writes should suffer.
struct FileFaults {
    bool failCreate = false;
    // Writes stop after this many bytes of each file (the bytes before it do reach the file).
    std::optional<size_t> writeLimit;
    std::string writeError = "input/output error";
    bool failSync = false;
    bool failClose = false;
    bool failRename = false;
    bool failSyncDirectory = false;
};

// Passes every call to another file system, but fails the ones `faults` names: tests use it
// to show that a write broken off at any step leaves the old file as it was.
class FaultInjectingFileSystem : public FileSystem {
public:
    // Passes to real files unless given another file system.
    explicit FaultInjectingFileSystem(std::shared_ptr<FileSystem> inner = nullptr);

    FileFaults faults;

    bool IsFile(const std::string& path) const override { return inner_->IsFile(path); }
    bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                  size_t maxBytes = kNoLimit) const override {
        return inner_->ReadFile(path, out, error, maxBytes);
    }
    bool ListFolder(const std::string& folder, std::vector<std::string>& names,
                    std::string& error) const override {
        return inner_->ListFolder(folder, names, error);
    }
    bool CreateDirectories(const std::string& path, std::string& error) override {
        return inner_->CreateDirectories(path, error);
    }
    std::unique_ptr<WritableFile> CreateUniqueFile(const std::string& folder,
                                                   const std::string& prefix, std::string& path,
                                                   std::string& error) override;
    bool Rename(const std::string& from, const std::string& to, std::string& error) override;
    bool Remove(const std::string& path, std::string& error) override {
        return inner_->Remove(path, error);
    }
    bool SyncDirectory(const std::string& folder, std::string& error) override;

private:
    std::shared_ptr<FileSystem> inner_;
};

} // namespace qv
