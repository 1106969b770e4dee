/*
 * Maps plain file names to paths in one root folder and reads, replaces, deletes or renames the
 * files there. Each operation that takes a file name passes it through PathOf first, so a refused
 * name never reaches the file system. Writes go on through AtomicFileWriter, whose temporary names
 * RemoveLeftoverTemporaries looks for later.
 */
#include "engine/storage/PersistentFolder.h"

#include "engine/core/Application.h"
#include "engine/storage/AtomicFileWriter.h"
#include "engine/storage/RealFileSystem.h"

namespace qv {

namespace {
// Bounds the search in MoveAside, so a folder full of set-aside files ends in an error.
constexpr int kMaxAsideNames = 1000;

// A view, not a copy: the text must outlive its use.
std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
} // namespace

PersistentFolder::PersistentFolder() : PersistentFolder(Application::persistentDataPath()) {}

PersistentFolder::PersistentFolder(std::string root, std::shared_ptr<FileSystem> files)
    : root_(std::move(root)), files_(files ? std::move(files) : std::make_shared<RealFileSystem>()) {
    while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

bool PersistentFolder::IsSafeFileName(std::string_view name, std::string& reason) {
    if (name.empty() || name == ".") reason = "it is empty";
    else if (name.find('\0') != std::string_view::npos) reason = "it holds a NUL character";
    else if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos)
        reason = "it holds a path separator";
    else if (name.find("..") != std::string_view::npos) reason = "it holds \"..\"";
    else return true;
    return false;
}

bool PersistentFolder::PathOf(std::string_view fileName, std::string& path,
                              std::string& error) const {
    std::string reason;
    if (root_.empty()) {
        error = "no persistent folder is set";
        return false;
    }
    if (!IsSafeFileName(fileName, reason)) {
        // Quoted through std::string so a NUL does not cut the message short.
        std::string shown(fileName);
        for (char& c : shown)
            if (c == '\0') c = '?';
        error = "the file name '" + shown + "' is refused: " + reason;
        return false;
    }
    // A root of "/" already ends in the separator: "/" and "a.sav" give "/a.sav", "/data" and
    // "a.sav" give "/data/a.sav".
    path = root_ + (root_ == "/" ? "" : "/") + std::string(fileName);
    return true;
}

bool PersistentFolder::Exists(std::string_view fileName) const {
    std::string path, error;
    // A refused name counts as not existing, and its reason is dropped.
    return PathOf(fileName, path, error) && files_->IsFile(path);
}

bool PersistentFolder::Read(std::string_view fileName, std::vector<uint8_t>& bytes,
                            std::string& error, size_t maxBytes) const {
    std::string path;
    return PathOf(fileName, path, error) && files_->ReadFile(path, bytes, error, maxBytes);
}

bool PersistentFolder::ReadText(std::string_view fileName, std::string& text, std::string& error,
                                size_t maxBytes) const {
    std::vector<uint8_t> bytes;
    // `text` changes only after the whole read has succeeded.
    if (!Read(fileName, bytes, error, maxBytes)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

bool PersistentFolder::Write(std::string_view fileName, std::span<const uint8_t> bytes,
                             std::string& error) {
    std::string path;
    // The name is checked first, so a refused one does not make the folder.
    if (!PathOf(fileName, path, error) || !files_->CreateDirectories(root_, error)) return false;
    return AtomicFileWriter(*files_).Write(path, bytes, error);
}

bool PersistentFolder::WriteText(std::string_view fileName, std::string_view text,
                                 std::string& error) {
    return Write(fileName, BytesOf(text), error);
}

bool PersistentFolder::Delete(std::string_view fileName, std::string& error) {
    std::string path;
    return PathOf(fileName, path, error) && files_->Remove(path, error);
}

// For "a.sav" the names tried are "a.sav.broken", "a.sav.broken-2" and so on up to
// "a.sav.broken-1000".
bool PersistentFolder::MoveAside(std::string_view fileName, std::string& newName,
                                 std::string& error) {
    std::string from, to;
    if (!PathOf(fileName, from, error)) return false;
    for (int n = 1; n <= kMaxAsideNames; ++n) {
        std::string candidate = std::string(fileName) + ".broken";
        if (n > 1) candidate += "-" + std::to_string(n);
        if (!PathOf(candidate, to, error)) return false;
        // Rename replaces an existing target, so without this check an earlier set-aside file
        // would be lost.
        if (files_->IsFile(to)) continue;
        if (!files_->Rename(from, to, error)) return false;
        newName = candidate;
        return true;
    }
    error = "couldn't find a free name to move '" + from + "' aside";
    return false;
}

// Stops at the first file it cannot remove, with `removed` counting those already gone. A write of
// the same file still under way has a temporary with this prefix too, so none may be running.
bool PersistentFolder::RemoveLeftoverTemporaries(std::string_view fileName, int& removed,
                                                 std::string& error) {
    removed = 0;
    std::string path;
    std::vector<std::string> names;
    if (!PathOf(fileName, path, error) || !files_->ListFolder(root_, names, error)) return false;
    // For "a.sav" this is ".a.sav.tmp-", the same text Write puts before the unique ending.
    std::string prefix = AtomicFileWriter::TemporaryPrefix(std::string(fileName));
    for (const std::string& name : names) {
        if (!name.starts_with(prefix)) continue;
        if (!files_->Remove(root_ + "/" + name, error)) return false;
        ++removed;
    }
    return true;
}

} // namespace qv
