/*
 * Wraps a file system and makes chosen steps of a save fail with made-up errors. CreateUniqueFile
 * hands out a wrapped file that carries the write, flush and close faults, while the rename and
 * folder faults are looked up in `faults` at each call.
 */
#include "engine/storage/FaultInjectingFileSystem.h"

#include <algorithm>

#include "engine/storage/RealFileSystem.h"

namespace qv {

namespace {

// Holds its own copy of the faults, so changing `faults` later does not affect a file that is
// already open.
class FaultyWritableFile : public WritableFile {
public:
    FaultyWritableFile(std::unique_ptr<WritableFile> inner, const FileFaults& faults)
        : inner_(std::move(inner)), faults_(faults) {}

    bool Write(std::span<const uint8_t> bytes, std::string& error) override {
        if (!faults_.writeLimit) return inner_->Write(bytes, error);
        // With a limit of 10 and 8 bytes written, a write of 5 has room for 2: those 2 reach the
        // inner file, then the call fails. A write that ends exactly at the limit succeeds.
        size_t room = *faults_.writeLimit - std::min(*faults_.writeLimit, written_);
        size_t now = std::min(room, bytes.size());
        if (!inner_->Write(bytes.first(now), error)) return false;
        written_ += now;
        if (now == bytes.size()) return true;
        error = "couldn't write: " + faults_.writeError;
        return false;
    }

    bool Sync(std::string& error) override {
        if (!faults_.failSync) return inner_->Sync(error);
        error = "couldn't flush: input/output error";
        return false;
    }

    bool Close(std::string& error) override {
        // The inner file is closed even when a failure is to be reported, so the fault does not
        // keep it open.
        bool closed = inner_->Close(error);
        if (!faults_.failClose) return closed;
        error = "couldn't close: input/output error";
        return false;
    }

private:
    std::unique_ptr<WritableFile> inner_;
    FileFaults faults_;
    size_t written_ = 0;
};

} // namespace

FaultInjectingFileSystem::FaultInjectingFileSystem(std::shared_ptr<FileSystem> inner)
    : inner_(inner ? std::move(inner) : std::make_shared<RealFileSystem>()) {}

std::unique_ptr<WritableFile> FaultInjectingFileSystem::CreateUniqueFile(
    const std::string& folder, const std::string& prefix, std::string& path, std::string& error) {
    // Fails before the inner call, so no file is made and `path` stays as it was.
    if (faults.failCreate) {
        error = "couldn't make a file in '" + folder + "': permission denied";
        return nullptr;
    }
    auto file = inner_->CreateUniqueFile(folder, prefix, path, error);
    if (!file) return nullptr;
    return std::make_unique<FaultyWritableFile>(std::move(file), faults);
}

bool FaultInjectingFileSystem::Rename(const std::string& from, const std::string& to,
                                      std::string& error) {
    if (!faults.failRename) return inner_->Rename(from, to, error);
    error = "couldn't rename '" + from + "' to '" + to + "': input/output error";
    return false;
}

bool FaultInjectingFileSystem::SyncDirectory(const std::string& folder, std::string& error) {
    if (!faults.failSyncDirectory) return inner_->SyncDirectory(folder, error);
    error = "couldn't flush the folder '" + folder + "': input/output error";
    return false;
}

} // namespace qv
