#include "engine/render/SpriteBake.h"

#include <SDL2/SDL_filesystem.h>
#include <SDL2/SDL_stdinc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <fstream>


namespace qv {
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'S', 'P', 'R', 'I', 'T', '1'};
constexpr uint64_t kFnvBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;
constexpr int kMaxSide = 1024; // as the pixel-map format allows

uint64_t Mix(uint64_t hash, const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) hash = (hash ^ static_cast<uint8_t>(data[i])) * kFnvPrime;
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
    // Appends `size` bytes to `to` (without first clearing memory it is about to fill).
    bool Take(std::vector<uint8_t>& to, size_t size) {
        if (size > data_.size() - at_) return false;
        const auto* from = reinterpret_cast<const uint8_t*>(data_.data() + at_);
        to.assign(from, from + size);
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
    size_t left() const { return data_.size() - at_; }

private:
    const std::string& data_;
    size_t at_ = 0;
};

bool ReadMap(Reader& in, PixelMap& map) {
    uint32_t nameLength, width, height, frames;
    if (!in.U32(nameLength) || nameLength > in.left()) return false;
    map.name.resize(nameLength);
    if (!in.Bytes(map.name.data(), nameLength)) return false;
    if (!in.U32(width) || !in.U32(height) || !in.F32(map.pivot.x) || !in.F32(map.pivot.y) ||
        !in.F32(map.pixelsPerUnit) || !in.U32(frames))
        return false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    size_t frameBytes = size_t(width) * height * 4;
    if (frames < 1 || frames > in.left() / frameBytes) return false;
    map.width = static_cast<int>(width);
    map.height = static_cast<int>(height);
    map.frames.resize(frames);
    for (Image& frame : map.frames) {
        frame.width = map.width;
        frame.height = map.height;
        if (!in.Take(frame.rgba, frameBytes)) return false;
    }
    return true;
}

} // namespace

std::vector<std::string> SpriteBake::SourceFiles(const std::string& folder) {
    namespace fs = std::filesystem;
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
    namespace fs = std::filesystem;
    uint64_t hash = kFnvBasis;
    std::string bytes;
    for (const std::string& file : files) {
        if (!ReadWhole(file, bytes)) return 0;
        std::string name = fs::path(file).lexically_relative(folder).generic_string();
        uint64_t sizes[2] = {name.size(), bytes.size()};
        hash = Mix(hash, reinterpret_cast<const char*>(sizes), sizeof sizes);
        hash = Mix(hash, name.data(), name.size());
        hash = Mix(hash, bytes.data(), bytes.size());
    }
    return hash;
}

bool SpriteBake::Write(const std::string& path, uint64_t fingerprint, const std::vector<PixelMap>& maps,
                       std::string& error) {
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U64(fingerprint);
    out.U32(static_cast<uint32_t>(maps.size()));
    for (const PixelMap& map : maps) {
        out.U32(static_cast<uint32_t>(map.name.size()));
        out.Bytes(map.name.data(), map.name.size());
        out.U32(static_cast<uint32_t>(map.width));
        out.U32(static_cast<uint32_t>(map.height));
        out.F32(map.pivot.x);
        out.F32(map.pivot.y);
        out.F32(map.pixelsPerUnit);
        out.U32(static_cast<uint32_t>(map.frames.size()));
        for (const Image& frame : map.frames) out.Bytes(frame.rgba.data(), frame.rgba.size());
    }
    // Written beside and renamed over, so a build stopped half-way leaves no half file.
    std::string part = path + ".part";
    {
        std::ofstream file(part, std::ios::binary | std::ios::trunc);
        file.write(out.out.data(), static_cast<std::streamsize>(out.out.size()));
        if (!file.flush()) {
            error = "cannot write " + part;
            return false;
        }
    }
    std::error_code renameError;
    std::filesystem::rename(part, path, renameError);
    if (renameError) {
        error = "cannot write " + path + ": " + renameError.message();
        return false;
    }
    return true;
}

bool SpriteBake::Read(const std::string& path, uint64_t fingerprint, std::vector<PixelMap>& maps) {
    maps.clear();
    std::string data;
    if (fingerprint == 0 || !ReadWhole(path, data)) return false;
    Reader in(data);
    char magic[sizeof kMagic];
    uint64_t madeFrom = 0;
    uint32_t count = 0;
    bool ok = in.Bytes(magic, sizeof magic) && std::memcmp(magic, kMagic, sizeof kMagic) == 0 &&
              in.U64(madeFrom) && madeFrom == fingerprint && in.U32(count);
    for (uint32_t i = 0; ok && i < count; ++i) ok = ReadMap(in, maps.emplace_back());
    if (!ok || in.left() != 0) {
        maps.clear();
        return false;
    }
    return true;
}

std::string SpriteBake::DefaultPath() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::string path = std::string(base) + "sprites.baked";
    SDL_free(base);
    return path;
}

} // namespace qv
