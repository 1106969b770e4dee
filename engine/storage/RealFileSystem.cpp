/*
 * Does the storage file operations with POSIX calls and std::filesystem, turning their error codes
 * into messages that name the path. Open descriptors are held by FileDescriptor, so early returns
 * close them too. ReadFile checks the size and then lets ReadAll do the reading, while
 * CreateUniqueFile hands its descriptor to a PosixWritableFile that the caller writes, flushes and
 * closes.
 */
#include "engine/storage/RealFileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qv {

namespace {

std::string SystemError(const std::string& what, const std::string& path, int code) {
    return what + " '" + path + "': " + std::strerror(code);
}

// Owns one descriptor and closes it when destroyed; a negative value means it holds none. Copying
// is deleted because two owners would close the same number twice, and by then it could belong to
// another file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Gives up ownership: the destructor then finds -1 and closes nothing.
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

class PosixWritableFile : public WritableFile {
public:
    PosixWritableFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    bool Write(std::span<const uint8_t> bytes, std::string& error) override {
        // write may take fewer bytes than it was given. If it takes 4 of 10, the span shrinks to
        // the other 6 and the loop goes on. An empty span succeeds without a call.
        while (!bytes.empty()) {
            ssize_t written = ::write(fd_.get(), bytes.data(), bytes.size());
            // A signal interrupted the call before it wrote anything, so the same bytes are tried
            // again.
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) {
                error = SystemError("couldn't write", path_, errno);
                return false;
            }
            bytes = bytes.subspan(static_cast<size_t>(written));
        }
        return true;
    }

    bool Sync(std::string& error) override {
        if (::fsync(fd_.get()) == 0) return true;
        error = SystemError("couldn't flush", path_, errno);
        return false;
    }

    bool Close(std::string& error) override {
        // Released before closing, so the destructor does not close the number again even when
        // close reports an error. A second Close finds -1 and returns true.
        int fd = fd_.Release();
        if (fd < 0 || ::close(fd) == 0) return true;
        error = SystemError("couldn't close", path_, errno);
        return false;
    }

private:
    FileDescriptor fd_;
    std::string path_;
};

std::string TooLarge(const std::string& path, size_t maxBytes) {
    return "'" + path + "' is larger than the " + std::to_string(maxBytes) + " bytes allowed";
}

// Reads at most maxBytes + 1 bytes: one byte more than allowed is enough to refuse the file.
bool ReadAll(int fd, const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
             std::string& error) {
    // Starts empty and never grows past maxBytes, which keeps the subtraction below from wrapping.
    out.clear();
    uint8_t chunk[16384];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = SystemError("couldn't read", path, errno);
            return false;
        }
        if (got == 0) return true;
        // With maxBytes 20000 and 16384 bytes already read, 3616 more are accepted and 3617 are
        // refused. What was read is dropped, so the caller gets no partial file.
        if (static_cast<size_t>(got) > maxBytes - out.size()) {
            out.clear();
            error = TooLarge(path, maxBytes);
            return false;
        }
        out.insert(out.end(), chunk, chunk + got);
    }
}

} // namespace

bool RealFileSystem::IsFile(const std::string& path) const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RealFileSystem::ReadFile(const std::string& path, std::vector<uint8_t>& out,
                              std::string& error, size_t maxBytes) const {
    // O_CLOEXEC keeps the descriptor from being inherited by a program started through exec.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = SystemError("couldn't open", path, errno);
        return false;
    }
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the size belongs to the file about
    // to be read. Only regular files are refused here; ReadAll still counts the bytes, as a file
    // can grow after this check or not be a regular one.
    if (::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_size) > maxBytes) {
        error = TooLarge(path, maxBytes);
        return false;
    }
    return ReadAll(fd.get(), path, maxBytes, out, error);
}

bool RealFileSystem::ListFolder(const std::string& folder, std::vector<std::string>& names,
                                std::string& error) const {
    names.clear();
    std::error_code code;
    // A missing folder leaves `code` clear and gives an empty list; a failed lookup sets it and
    // falls through to the error below.
    if (!std::filesystem::exists(folder, code) && !code) return true;
    // The increment that takes an error code is used because ++ would throw. An error ends the
    // loop, and names found before it stay in `names`.
    for (std::filesystem::directory_iterator it(folder, code), end; !code && it != end;
         it.increment(code))
        names.push_back(it->path().filename().string());
    if (!code) return true;
    error = "couldn't list the folder '" + folder + "': " + code.message();
    return false;
}

bool RealFileSystem::CreateDirectories(const std::string& path, std::string& error) {
    std::error_code code;
    std::filesystem::create_directories(path, code);
    // Judged by the result, because create_directories also returns false when the folder was
    // there already.
    if (std::filesystem::is_directory(path)) return true;
    error = "couldn't make the folder '" + path + "': " +
            (code ? code.message() : std::string("a file of that name is in the way"));
    return false;
}

std::unique_ptr<WritableFile> RealFileSystem::CreateUniqueFile(const std::string& folder,
                                                               const std::string& prefix,
                                                               std::string& path,
                                                               std::string& error) {
    // mkostemp replaces the six X characters in place, so the buffer must be writable and holds
    // the real path afterwards. It creates the file and opens it in one step, so no other process
    // can take the name in between.
    std::string pattern = folder + "/" + prefix + "XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("couldn't make a file in", folder, errno);
        return nullptr;
    }
    // Set only on success; AtomicFileWriter takes an empty path to mean there is no temporary to
    // remove.
    path = pattern;
    return std::make_unique<PosixWritableFile>(fd, path);
}

bool RealFileSystem::Rename(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = SystemError("couldn't rename '" + from + "' to", to, errno);
    return false;
}

bool RealFileSystem::Remove(const std::string& path, std::string& error) {
    // ENOENT means there was nothing to delete, which counts as success.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = SystemError("couldn't delete", path, errno);
    return false;
}

bool RealFileSystem::SyncDirectory(const std::string& folder, std::string& error) {
    // A rename changes the folder's entries, not the file's data, so the folder itself is opened
    // and flushed. O_DIRECTORY makes the open fail for anything else.
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0 || ::fsync(fd.get()) != 0) {
        error = SystemError("couldn't flush the folder", folder, errno);
        return false;
    }
    return true;
}

} // namespace qv
