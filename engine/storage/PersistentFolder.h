#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FileSystem.h"

namespace qv {

// The folder where the game keeps what outlives a run (settings, progress). Files are named
// by plain file names that can never reach outside the folder; the folder is made, with its
// parents, on the first write. Every operation returns false with a reason on failure.
class PersistentFolder {
public:
    // The application's persistent folder (--data-dir or the XDG default), real files.
    PersistentFolder();
    explicit PersistentFolder(std::string root, std::shared_ptr<FileSystem> files = nullptr);

    const std::string& root() const { return root_; }
    FileSystem& files() const { return *files_; }

    // A name is safe when it is not empty, ".", or absolute, and has no "..", no '/', no '\\'
    // and no NUL in it. `reason` says why a name is not.
    static bool IsSafeFileName(std::string_view name, std::string& reason);
    bool PathOf(std::string_view fileName, std::string& path, std::string& error) const;

    // Nothing the game keeps here comes near this; a larger file is refused unread.
    static constexpr size_t kMaxReadBytes = 4 * 1024 * 1024;

    bool Exists(std::string_view fileName) const;
    bool Read(std::string_view fileName, std::vector<uint8_t>& bytes, std::string& error,
              size_t maxBytes = kMaxReadBytes) const;
    bool ReadText(std::string_view fileName, std::string& text, std::string& error,
                  size_t maxBytes = kMaxReadBytes) const;
    // Atomic replacement: on failure the old file is left as it was.
    bool Write(std::string_view fileName, std::span<const uint8_t> bytes, std::string& error);
    bool WriteText(std::string_view fileName, std::string_view text, std::string& error);
    // True when the file is gone afterwards, also when there was none.
    bool Delete(std::string_view fileName, std::string& error);
    // Renames the file to a name no file has yet ("NAME.broken", "NAME.broken-2", ...),
    // which goes to `newName`.
    bool MoveAside(std::string_view fileName, std::string& newName, std::string& error);
    // Removes the temporary files that writes of `fileName` broken off by a crash, a kill or a
    // power cut left behind; `removed` says how many. Call it before the file's first read.
    bool RemoveLeftoverTemporaries(std::string_view fileName, int& removed, std::string& error);

private:
    std::string root_;
    std::shared_ptr<FileSystem> files_;
};

} // namespace qv
