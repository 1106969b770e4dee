#pragma once

#include <chrono>
#include <string>

#include "engine/storage/PersistentFolder.h"
#include "game/progress/PlayerData.h"

// The save file of the progress store: one PlayerData record under one name in the
// persistent folder. Writes replace the file atomically, so a write that breaks off leaves the
// previous file whole. A file that can't be read is never deleted: KeepAside renames it to
// "NAME.damaged-YYYYMMDD-HHMMSS" (UTC; "-2", "-3", ... when that name is taken).
class SaveFile {
public:
    // Far above any real save (four lists of at most 10,000 numbers).
    static constexpr size_t MAX_BYTES = 1024 * 1024;

    SaveFile(qv::PersistentFolder folder, std::string fileName)
        : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

    const std::string& fileName() const { return fileName_; }
    const qv::PersistentFolder& folder() const { return folder_; }

    // False when the name is refused by the folder (see PersistentFolder::IsSafeFileName),
    // with the reason in `error`.
    bool IsUsable(std::string& error) const;
    bool Exists() const;
    // Removes what writes broken off by a crash or a kill left behind (see
    // PersistentFolder::RemoveLeftoverTemporaries); `removed` counts the files.
    bool RemoveLeftovers(int& removed, std::string& error);
    // A file larger than MAX_BYTES is refused unread, as damaged.
    bool Read(PlayerData& out, std::string& error) const;
    bool Write(const PlayerData& data, std::string& error);
    // Moves the file to a name no file has yet, which goes to `keptAs`.
    bool KeepAside(std::string& keptAs, std::string& error,
                   std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

    static std::string DamagedName(const std::string& fileName,
                                   std::chrono::system_clock::time_point when, int attempt);

private:
    qv::PersistentFolder folder_;
    std::string fileName_;
};
