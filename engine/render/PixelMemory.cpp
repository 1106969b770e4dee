/*
 * Maps a regular, non-empty file into private, writable memory and unmaps it on destruction.
 */
#include "engine/render/PixelMemory.h"

#include <sys/mman.h>
#include <sys/stat.h>

namespace qv {

std::shared_ptr<MappedFile> MappedFile::Map(int fd) {
    struct stat info {};
    // Starting as failed lets a refused file and a failing mmap share one null return.
    void* data = MAP_FAILED;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) return nullptr;
    return std::shared_ptr<MappedFile>(new MappedFile(static_cast<uint8_t*>(data), static_cast<size_t>(info.st_size)));
}

MappedFile::~MappedFile() { ::munmap(data_, size_); }

} // namespace qv
