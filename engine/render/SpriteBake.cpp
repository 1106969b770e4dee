#include "engine/render/SpriteBake.h"

#include "engine/render/PixelMemory.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'Q', 'V', 'S', 'P', 'R', 'I', 'T', '2'};
constexpr int kMaxSide = 1024;      // as the pixel-map format allows
constexpr int kMaxPageSide = 16384; // far above any atlas the game packs
// A source's time that cannot be trusted: it changed so close to the bake that a change made
// just after could keep the same time. Such a source is always compared by its contents.
constexpr int64_t kUntrusted = std::numeric_limits<int64_t>::min();
// How close to the bake a change must have been to make its source's time untrusted: wider
// than the coarsest file-system clock the game meets.
constexpr auto kRacyWindow = std::chrono::seconds(3);

// Times are compared to the second: a copy that keeps times only to the second (an install)
// still matches its stamps. That is safe since every trusted stamp lies at least kRacyWindow
// before the bake, so a change made after the bake cannot fall within the stamp's second.
bool SameSecond(int64_t a, int64_t b) {
    constexpr int64_t kSecond = 1'000'000'000;
    auto floorSeconds = [](int64_t t) { return t >= 0 ? t / kSecond : -((-t + kSecond - 1) / kSecond); };
    return floorSeconds(a) == floorSeconds(b);
}

// A fast 64-bit hash, eight bytes at a time: the fingerprint is only checked when a stamp
// does not settle it, but then it runs at start over every source.
uint64_t Mix(uint64_t hash, const char* data, size_t size) {
    constexpr uint64_t kPrime = 0x9e3779b97f4a7c15ull;
    auto step = [&](uint64_t word) {
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 29;
    };
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        step(word);
    }
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, data + i, size - i);
    step(tail ^ (uint64_t(size - i) << 56));
    return hash;
}

bool ReadWhole(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    ok = size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        ok = std::fread(out.data(), 1, out.size(), file) == out.size();
    }
    std::fclose(file);
    return ok;
}

// What a bake records of one source.
struct Stamp {
    std::string path; // relative to the sprite folder, with forward slashes
    uint64_t size = 0;
    int64_t time = kUntrusted;
};

std::string RelativeName(const std::string& folder, const std::string& file) {
    return fs::path(file).lexically_relative(folder).generic_string();
}

// The stamp of a source as it is now; false when it cannot be asked.
bool StampOf(const std::string& folder, const std::string& file, Stamp& stamp) {
    std::error_code error;
    stamp.path = RelativeName(folder, file);
    stamp.size = fs::file_size(file, error);
    if (error) return false;
    fs::file_time_type time = fs::last_write_time(file, error);
    if (error) return false;
    stamp.time = std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
    return true;
}

// Little-endian fields, appended and taken with bounds checks.
class Writer {
public:
    void Bytes(const void* data, size_t size) { out.append(static_cast<const char*>(data), size); }
    void U32(uint32_t v) {
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const std::string& s) {
        U32(static_cast<uint32_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::string out;
};

class Reader {
public:
    explicit Reader(const std::string& data) : data_(data) {}
    bool Bytes(void* to, size_t size) {
        if (size > data_.size() - at_) return false;
        std::memcpy(to, data_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool U32(uint32_t& v) {
        uint8_t b[4];
        if (!Bytes(b, 4)) return false;
        v = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        return true;
    }
    bool U64(uint64_t& v) {
        uint32_t low, high;
        if (!U32(low) || !U32(high)) return false;
        v = uint64_t(high) << 32 | low;
        return true;
    }
    bool F32(float& v) {
        uint32_t bits;
        if (!U32(bits)) return false;
        std::memcpy(&v, &bits, 4);
        return true;
    }
    bool Text(std::string& s) {
        uint32_t size;
        if (!U32(size) || size > left()) return false;
        s.assign(data_.data() + at_, size);
        at_ += size;
        return true;
    }
    size_t left() const { return data_.size() - at_; }

private:
    const std::string& data_;
    size_t at_ = 0;
};

// Whether the folder's sources are the ones the stamps and the fingerprint were taken of.
bool SourcesMatch(const std::string& folder, const std::vector<Stamp>& stamps, uint64_t fingerprint) {
    const std::vector<std::string> files = SpriteBake::SourceFiles(folder);
    if (files.size() != stamps.size()) return false;
    bool compareContents = false;
    for (size_t i = 0; i < files.size(); ++i) {
        Stamp now;
        if (!StampOf(folder, files[i], now) || now.path != stamps[i].path || now.size != stamps[i].size)
            return false;
        compareContents = compareContents || stamps[i].time == kUntrusted || !SameSecond(now.time, stamps[i].time);
    }
    return !compareContents || SpriteBake::Fingerprint(folder, files) == fingerprint;
}

bool ReadMap(Reader& in, int pageWidth, int pageHeight, PackedAtlas::Map& entry) {
    PixelMap& map = entry.map;
    uint32_t width, height, frames;
    if (!in.Text(map.name) || !in.U32(width) || !in.U32(height) || !in.F32(map.pivot.x) || !in.F32(map.pivot.y) ||
        !in.F32(map.pixelsPerUnit) || !in.U32(frames))
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    if (frames < 1 || frames > in.left() / 8) return false;
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    map.frames.assign(frames, Image{});
    for (Image& frame : map.frames) {
        uint32_t x, y;
        if (!in.U32(x) || !in.U32(y)) return false;
        if (width > static_cast<uint32_t>(pageWidth) || height > static_cast<uint32_t>(pageHeight) ||
            x > static_cast<uint32_t>(pageWidth) - width || y > static_cast<uint32_t>(pageHeight) - height)
            return false;
        frame.width = map.width;
        frame.height = map.height;
        entry.frames.push_back({static_cast<int>(x), static_cast<int>(y), map.width, map.height});
    }
    return true;
}

// Reads exactly `size` bytes.
bool ReadExactly(std::FILE* file, void* to, size_t size) { return std::fread(to, 1, size, file) == size; }

bool ReadBake(std::FILE* file, const std::string& folder, PackedAtlas& atlas) {
    char magic[sizeof kMagic];
    uint8_t sizeBytes[8];
    if (!ReadExactly(file, magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !ReadExactly(file, sizeBytes, sizeof sizeBytes))
        return false;
    uint64_t headerSize = 0;
    for (int i = 7; i >= 0; --i) headerSize = headerSize << 8 | sizeBytes[i];
    if (headerSize > (64u << 20)) return false;
    std::string header(static_cast<size_t>(headerSize), '\0');
    if (!ReadExactly(file, header.data(), header.size())) return false;

    Reader in(header);
    uint64_t fingerprint = 0;
    uint32_t sources = 0;
    if (!in.U64(fingerprint) || !in.U32(sources) || sources > in.left() / 20) return false;
    std::vector<Stamp> stamps(sources);
    for (Stamp& stamp : stamps) {
        uint64_t time;
        if (!in.Text(stamp.path) || !in.U64(stamp.size) || !in.U64(time)) return false;
        stamp.time = static_cast<int64_t>(time);
    }
    if (!SourcesMatch(folder, stamps, fingerprint)) return false;

    uint32_t maps = 0, pageWidth = 0, pageHeight = 0;
    if (!in.U32(pageWidth) || !in.U32(pageHeight) || pageWidth < 1 || pageHeight < 1 || pageWidth > kMaxPageSide ||
        pageHeight > kMaxPageSide || !in.U32(maps) || maps > in.left() / 32)
        return false;
    atlas.maps.resize(maps);
    for (PackedAtlas::Map& entry : atlas.maps)
        if (!ReadMap(in, static_cast<int>(pageWidth), static_cast<int>(pageHeight), entry)) return false;
    if (in.left() != 0) return false;

    // The pixels are the rest of the file. They are mapped where they lie, so each is read once,
    // by its first use, and never zeroed or copied first; where the file cannot be mapped they
    // are read into the page.
    const int width = static_cast<int>(pageWidth), height = static_cast<int>(pageHeight);
    const uint64_t bytes = uint64_t{pageWidth} * pageHeight * 4;
    const long at = std::ftell(file);
    if (at < 0) return false;
    if (std::shared_ptr<MappedFile> mapped = MappedFile::Map(fileno(file))) {
        if (mapped->size() < static_cast<uint64_t>(at) || mapped->size() - static_cast<uint64_t>(at) != bytes)
            return false;
        atlas.page = std::make_shared<Image>(width, height, std::move(mapped), static_cast<size_t>(at));
        return true;
    }
    atlas.page = std::make_shared<Image>(width, height);
    if (!ReadExactly(file, atlas.page->rgba.data(), atlas.page->rgba.size())) return false;
    return std::fgetc(file) == EOF;
}

} // namespace

std::vector<std::string> SpriteBake::SourceFiles(const std::string& folder) {
    std::vector<std::string> maps;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".px") maps.push_back(entry.path().string());
    std::sort(maps.begin(), maps.end());
    std::vector<std::string> files;
    fs::path palette = fs::path(folder) / "palette.pal";
    if (fs::is_regular_file(palette, error)) files.push_back(palette.string());
    files.insert(files.end(), maps.begin(), maps.end());
    return files;
}

uint64_t SpriteBake::Fingerprint(const std::string& folder, const std::vector<std::string>& files) {
    uint64_t hash = 0xcbf29ce484222325ull;
    std::string bytes;
    for (const std::string& file : files) {
        if (!ReadWhole(file, bytes)) return 0;
        std::string name = RelativeName(folder, file);
        uint64_t sizes[2] = {name.size(), bytes.size()};
        hash = Mix(hash, reinterpret_cast<const char*>(sizes), sizeof sizes);
        hash = Mix(hash, name.data(), name.size());
        hash = Mix(hash, bytes.data(), bytes.size());
    }
    return hash;
}

bool SpriteBake::Write(const std::string& path, const std::string& folder, const PackedAtlas& atlas,
                       std::string& error) {
    if (!atlas.page || atlas.page->empty()) {
        error = "there is no atlas page to write to " + path;
        return false;
    }
    const std::vector<std::string> files = SourceFiles(folder);
    const uint64_t fingerprint = Fingerprint(folder, files);
    if (fingerprint == 0) {
        error = "cannot read the sources of " + folder;
        return false;
    }
    const int64_t racyAfter = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                  (fs::file_time_type::clock::now() - kRacyWindow).time_since_epoch())
                                  .count();
    Writer header;
    header.U64(fingerprint);
    header.U32(static_cast<uint32_t>(files.size()));
    for (const std::string& file : files) {
        Stamp stamp;
        if (!StampOf(folder, file, stamp)) {
            error = "cannot read " + file;
            return false;
        }
        header.Text(stamp.path);
        header.U64(stamp.size);
        header.U64(static_cast<uint64_t>(stamp.time > racyAfter ? kUntrusted : stamp.time));
    }
    header.U32(static_cast<uint32_t>(atlas.page->width));
    header.U32(static_cast<uint32_t>(atlas.page->height));
    header.U32(static_cast<uint32_t>(atlas.maps.size()));
    for (const PackedAtlas::Map& entry : atlas.maps) {
        const PixelMap& map = entry.map;
        header.Text(map.name);
        header.U32(static_cast<uint32_t>(map.width));
        header.U32(static_cast<uint32_t>(map.height));
        header.F32(map.pivot.x);
        header.F32(map.pivot.y);
        header.F32(map.pixelsPerUnit);
        header.U32(static_cast<uint32_t>(entry.frames.size()));
        for (const PixelRect& rect : entry.frames) {
            header.U32(static_cast<uint32_t>(rect.x));
            header.U32(static_cast<uint32_t>(rect.y));
        }
    }
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U64(header.out.size());
    // Written beside and renamed over, so a build stopped half-way leaves no half file.
    std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(out.out.data(), static_cast<std::streamsize>(out.out.size()));
        file.write(header.out.data(), static_cast<std::streamsize>(header.out.size()));
        file.write(reinterpret_cast<const char*>(atlas.page->rgba.data()),
                   static_cast<std::streamsize>(atlas.page->rgba.size()));
        if (!file.flush()) {
            error = "cannot write " + part;
            return false;
        }
    }
    std::error_code renameError;
    fs::rename(part, path, renameError);
    if (renameError) {
        error = "cannot write " + path + ": " + renameError.message();
        return false;
    }
    return true;
}

bool SpriteBake::Read(const std::string& path, const std::string& folder, PackedAtlas& atlas) {
    atlas = {};
    std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) return false;
    const bool ok = ReadBake(file, folder, atlas);
    std::fclose(file);
    if (!ok) atlas = {};
    return ok;
}

std::string SpriteBake::DefaultPath() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string path = std::string(base) + "sprites.baked";
    SDL_free(base);
    return path;
}

std::vector<std::string> SpriteBake::SearchPaths(const std::string& folder) {
    return {DefaultPath(), (fs::path(folder) / "sprites.baked").string()};
}

} // namespace qv
