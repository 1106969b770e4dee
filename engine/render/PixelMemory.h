#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace qv {

// A whole file mapped into memory, private to the process: its pages come straight from the
// file system's cache when first read, and a write copies only the page written. Unmapped when
// the last holder lets go.
class MappedFile {
public:
    // The open file `fd` mapped whole, or null when it cannot be mapped (or is empty). The
    // mapping stays valid after `fd` is closed.
    static std::shared_ptr<MappedFile> Map(int fd);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    uint8_t* data() const { return data_; }
    size_t size() const { return size_; }

private:
    MappedFile(uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t* data_;
    size_t size_;
};

// The allocator of an image's pixels. Normally the heap; an allocator made over a mapped file
// hands out, once, the file's bytes from `offset` to its end as the storage of a vector of
// exactly that size, whose pixels are then read from the file once, by their first use, and
// never zeroed or copied first.
template <class T>
class PixelAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    PixelAllocator() = default;
    PixelAllocator(std::shared_ptr<MappedFile> file, size_t offset)
        : adopted_(std::make_shared<Adopted>(Adopted{std::move(file), offset, false})) {}
    template <class U>
    PixelAllocator(const PixelAllocator<U>& other) : adopted_(other.adopted_) {}

    // A copy of an image gets its own memory on the heap.
    PixelAllocator select_on_container_copy_construction() const { return {}; }

    T* allocate(size_t n) {
        if (adopted_ && !adopted_->handedOut && adopted_->file && n * sizeof(T) == adopted_->bytes()) {
            adopted_->handedOut = true;
            return reinterpret_cast<T*>(adopted_->begin());
        }
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, size_t n) {
        if (!InFile(p)) std::allocator<T>().deallocate(p, n);
    }

    // Elements made without a value are left as they are, like `new uint8_t[n]`'s: that keeps a
    // file's bytes, and costs nothing. Pixels that must start at zero are made with that value.
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U>
    bool operator==(const PixelAllocator<U>& other) const { return adopted_ == other.adopted_; }

private:
    template <class U>
    friend class PixelAllocator;

    struct Adopted {
        std::shared_ptr<MappedFile> file;
        size_t offset;
        bool handedOut;
        uint8_t* begin() const { return file->data() + offset; }
        size_t bytes() const { return file->size() - offset; }
    };

    template <class U>
    bool InFile(const U* p) const {
        if (!adopted_ || !adopted_->file) return false;
        auto* at = reinterpret_cast<const uint8_t*>(p);
        return at >= adopted_->begin() && at < adopted_->begin() + adopted_->bytes();
    }

    std::shared_ptr<Adopted> adopted_;
};

using PixelBytes = std::vector<uint8_t, PixelAllocator<uint8_t>>;

} // namespace qv
