#include "engine/ui/TextPictureCache.h"

#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/ui/CacheFile.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLibraries.h"

namespace qv {
namespace {
namespace text_pictures {

constexpr const char* kHeader = "text pictures 1";
// Bounds on what a file may claim, so a damaged one is refused before it costs memory.
constexpr size_t kMaxFileBytes = 4 * TextPictureCache::kMaxBytes;
constexpr uint32_t kMaxCount = 1u << 16;
constexpr int kMaxImageSide = 1 << 14;
// Faces that keep their ids from run to run: the font library's roles.
constexpr int kRoleFaces = static_cast<int>(FontRole::ChineseTraditional) + 1;
// The text libraries whose files decide a label's layout and pixels, by the start of their names.
constexpr const char* kLibraries[] = {"libSDL2_ttf-2.0.so", "libfreetype.so", "libharfbuzz.so", "libfribidi.so"};

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The program's own file, whose code lays labels out. Read from /proc rather than asked of the
// loader, which may be busy opening the text libraries on a worker at that moment.
std::string CodeFile() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// The text libraries as the loader has them now, one path for each of kLibraries; empty ones
// when a library is not loaded.
std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> found(std::size(kLibraries));
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& paths = *static_cast<std::vector<std::string>*>(data);
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            const char* slash = std::strrchr(info->dlpi_name, '/');
            const char* name = slash ? slash + 1 : info->dlpi_name;
            for (size_t i = 0; i < std::size(kLibraries); ++i)
                if (paths[i].empty() && std::strncmp(name, kLibraries[i], std::strlen(kLibraries[i])) == 0)
                    paths[i] = info->dlpi_name;
            return 0;
        },
        &found);
    return found;
}

// What every kept label depends on besides its own key and faces, as it is now; empty when a
// text library is not loaded (labels are then not kept: their files cannot be named).
std::string EnvironmentNow() {
    std::string text = "program " + CodeFile() + "\nstamp " + FileStamp(CodeFile()) + "\n";
    for (const char* name : {"LD_LIBRARY_PATH", "LD_PRELOAD"}) text += std::string("var ") + name + "=" + Variable(name) + "\n";
    for (const std::string& path : LoadedLibraries()) {
        if (path.empty() || path.find('\n') != std::string::npos) return {};
        text += "library " + path + "\nstamp " + FileStamp(path) + "\n";
    }
    return text;
}

// Whether an environment read from a file holds now: the same program and loader variables,
// and each library named still of the size and time it had. Only files are looked at: no
// library is loaded to learn it.
bool EnvironmentHolds(const std::string& text) {
    size_t at = 0;
    std::string path;
    int libraries = 0;
    bool program = false;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) return false;
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.rfind("program ", 0) == 0) {
            path = line.substr(8);
            if (path != CodeFile()) return false;
            program = true;
        } else if (line.rfind("library ", 0) == 0) {
            path = line.substr(8);
            ++libraries;
        } else if (line.rfind("stamp ", 0) == 0) {
            if (path.empty() || line.substr(6) != FileStamp(path)) return false;
            path.clear();
        } else if (line.rfind("var ", 0) == 0) {
            const size_t equals = line.find('=');
            if (equals == std::string::npos || line.substr(equals + 1) != Variable(line.substr(4, equals - 4).c_str()))
                return false;
        } else {
            return false;
        }
    }
    return program && libraries == static_cast<int>(std::size(kLibraries));
}

uint64_t Checksum(std::string_view key, std::string_view body) {
    uint64_t hash = 14695981039346656037ull;
    for (std::string_view part : {key, body})
        for (unsigned char c : part) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Little-endian numbers and length-prefixed strings.
class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void I32(int v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(std::string_view bytes) {
        U32(static_cast<uint32_t>(bytes.size()));
        out_.append(bytes);
    }
    void Colour(const Color& c) {
        for (float channel : {c.r, c.g, c.b, c.a}) F32(channel);
    }
    std::string& text() { return out_; }

private:
    std::string out_;
};

// Reads what Writer wrote; every read fails, and keeps failing, once the bytes run out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    bool done() const { return ok_ && at_ == bytes_.size(); }
    uint8_t U8() {
        if (!Need(1)) return 0;
        return static_cast<uint8_t>(bytes_[at_++]);
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes_[at_++])) << (8 * i);
        return v;
    }
    uint64_t U64() {
        const uint64_t low = U32();
        return low | (uint64_t(U32()) << 32);
    }
    int I32() { return static_cast<int>(U32()); }
    float F32() { return std::bit_cast<float>(U32()); }
    std::string_view Bytes() {
        const uint32_t size = U32();
        if (!Need(size)) return {};
        std::string_view part = bytes_.substr(at_, size);
        at_ += size;
        return part;
    }
    Color Colour() {
        Color c;
        c.r = F32();
        c.g = F32();
        c.b = F32();
        c.a = F32();
        return c;
    }
    // A count of things that each take at least `each` bytes, refused when the rest is too short.
    uint32_t Count(size_t each) {
        const uint32_t n = U32();
        if (n > kMaxCount || !Need(size_t(n) * each)) ok_ = false;
        return ok_ ? n : 0;
    }

private:
    // Whether `n` more bytes are there to read.
    bool Need(size_t n) {
        if (ok_ && bytes_.size() - at_ >= n) return true;
        ok_ = false;
        return false;
    }
    std::string_view bytes_;
    size_t at_ = 0;
    bool ok_ = true;
};

std::string KeyOf(std::string_view text, const TextSettings& s) {
    Writer key;
    key.Bytes(text);
    key.I32(s.pixelSize);
    key.Colour(s.color);
    key.I32(s.maxWidth);
    key.I32(static_cast<int>(s.alignment));
    key.Bytes(s.language);
    key.U8(s.richText ? 1 : 0);
    return std::move(key.text());
}

void WriteLayout(Writer& out, const TextLayout& layout) {
    out.I32(layout.width);
    out.I32(layout.height);
    out.U32(static_cast<uint32_t>(layout.lines.size()));
    for (const TextLine& line : layout.lines) {
        for (int v : {line.x, line.y, line.width, line.height, line.baseline}) out.I32(v);
        out.U32(static_cast<uint32_t>(line.runs.size()));
        for (const GlyphRun& run : line.runs) {
            out.U32(static_cast<uint32_t>(run.text.size()));
            for (char32_t c : run.text) out.U32(static_cast<uint32_t>(c));
            out.I32(run.face);
            out.Colour(run.style.color);
            out.I32(run.style.size);
            out.U8(run.rightToLeft ? 1 : 0);
            for (int v : {run.x, run.y, run.width, run.height}) out.I32(v);
        }
    }
}

bool ReadLayout(Reader& in, TextLayout& layout) {
    layout.width = in.I32();
    layout.height = in.I32();
    layout.lines.resize(in.Count(24));
    for (TextLine& line : layout.lines) {
        for (int* v : {&line.x, &line.y, &line.width, &line.height, &line.baseline}) *v = in.I32();
        line.runs.resize(in.Count(45));
        for (GlyphRun& run : line.runs) {
            run.text.resize(in.Count(4));
            for (char32_t& c : run.text) c = static_cast<char32_t>(in.U32());
            run.face = in.I32();
            run.style.color = in.Colour();
            run.style.size = in.I32();
            run.rightToLeft = in.U8() != 0;
            for (int* v : {&run.x, &run.y, &run.width, &run.height}) *v = in.I32();
        }
    }
    return in.ok();
}

// The pixels as runs: a word of a count with its top bit set is that many copies of the next
// pixel, one without it is followed by that many pixels as they are.
std::string EncodePixels(const Image& image) {
    Writer out;
    const auto* pixels = image.rgba.data();
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    auto pixel = [&](size_t i) {
        uint32_t v;
        std::memcpy(&v, pixels + i * 4, 4);
        return v;
    };
    size_t i = 0;
    while (i < count) {
        size_t same = 1;
        while (i + same < count && pixel(i + same) == pixel(i)) ++same;
        if (same >= 3) {
            out.U32(0x80000000u | static_cast<uint32_t>(same));
            out.U32(pixel(i));
            i += same;
            continue;
        }
        size_t literal = 0;
        while (i + literal < count &&
               !(i + literal + 2 < count && pixel(i + literal) == pixel(i + literal + 1) &&
                 pixel(i + literal) == pixel(i + literal + 2)))
            ++literal;
        out.U32(static_cast<uint32_t>(literal));
        for (size_t k = 0; k < literal; ++k) out.U32(pixel(i + k));
        i += literal;
    }
    return std::move(out.text());
}

bool DecodePixels(std::string_view coded, Image& image) {
    Reader in(coded);
    auto* pixels = image.rgba.data();
    const size_t count = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
    size_t i = 0;
    while (i < count && in.ok()) {
        const uint32_t word = in.U32();
        const size_t n = word & 0x7fffffffu;
        if (n == 0 || n > count - i) return false;
        if (word & 0x80000000u) {
            const uint32_t v = in.U32();
            for (size_t k = 0; k < n; ++k) std::memcpy(pixels + (i + k) * 4, &v, 4);
        } else {
            for (size_t k = 0; k < n; ++k) {
                const uint32_t v = in.U32();
                std::memcpy(pixels + (i + k) * 4, &v, 4);
            }
        }
        i += n;
    }
    return i == count && in.done();
}

} // namespace text_pictures
} // namespace

using namespace text_pictures;

TextPictureCache& TextPictureCache::Current() {
    Engine& engine = Engine::Current();
    if (TextPictureCache* pictures = engine.FindSystem<TextPictureCache>()) return *pictures;
    return engine.System<TextPictureCache>(FileIn(engine.application.persistentDataPath));
}

std::string TextPictureCache::FileIn(const std::string& dataFolder) {
    return dataFolder.empty() ? std::string() : dataFolder + "/text-pictures.bin";
}

TextPictureCache::TextPictureCache(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    Read();
}

TextPictureCache::~TextPictureCache() { Flush(); }

void TextPictureCache::Read() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<size_t>(size) > kMaxFileBytes) return;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return;

    // A text head (the header and the environment, "end"), then the entries in binary.
    const std::string header = std::string(kHeader) + "\n";
    if (bytes.rfind(header, 0) != 0) return;
    const size_t endAt = bytes.find("\nend\n", header.size() - 1);
    if (endAt == std::string::npos) return;
    std::string environment = bytes.substr(header.size(), endAt + 1 - header.size());
    if (!EnvironmentHolds(environment)) return;
    Reader reader(std::string_view(bytes).substr(endAt + 5));
    const uint32_t count = reader.Count(16);
    std::vector<Entry> read;
    for (uint32_t i = 0; i < count && reader.ok(); ++i) {
        Entry entry;
        entry.checksum = reader.U64();
        entry.key = reader.Bytes();
        entry.body = reader.Bytes();
        read.push_back(std::move(entry));
    }
    if (!reader.done()) return;
    readEnvironment_ = std::move(environment);
    entries_ = std::move(read);
}

bool TextPictureCache::Find(FontLibrary& fonts, std::string_view text, const TextSettings& settings, Picture& out) {
    if (entries_.empty()) return false;
    const std::string key = KeyOf(text, settings);
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (entry == entries_.end()) return false;
    if (!entry->checked) {
        if (Checksum(entry->key, entry->body) != entry->checksum) {
            entries_.erase(entry);
            changed_ = true;
            return false;
        }
        entry->checked = true;
    }
    Reader in(entry->body);
    // The faces it may have used: each still the font library's choice, and its file unchanged.
    const uint32_t faces = in.Count(12);
    for (uint32_t i = 0; i < faces && in.ok(); ++i) {
        const int id = in.I32();
        const std::string_view file = in.Bytes();
        const int index = in.I32();
        const std::string_view stamp = in.Bytes();
        if (!in.ok() || id < 0 || id >= kRoleFaces || static_cast<size_t>(id) >= fonts.faceCount()) return false;
        const FontFace& face = fonts.face(id);
        if (face.file != file || face.index != index || FileStamp(face.file) != stamp) return false;
    }
    Picture picture;
    if (!ReadLayout(in, picture.layout)) return false;
    const int width = in.I32();
    const int height = in.I32();
    const std::string_view pixels = in.Bytes();
    if (!in.done() || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
    picture.image = Image(width, height);
    if (!DecodePixels(pixels, picture.image)) return false;
    picture.image.MarkChanged();
    entry->keptThisRun = true;
    out = std::move(picture);
    return true;
}

void TextPictureCache::Store(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                             const TextLayout& layout, const Image& image) {
    if (path_.empty() || !collecting_ || !fonts.ready() || image.empty()) return;
    // A label drawn without its text libraries or without one of its fonts (drawn as nothing,
    // with an error in the log) is not kept: the next start tries again.
    if (!TextLibraries::Functions()) return;
    for (const TextLine& line : layout.lines)
        for (const GlyphRun& run : line.runs)
            if (!fonts.Font(run.face, run.style.size)) return;
    // The faces a layout may depend on: each face it draws with and every role looked at before
    // it. A face found beyond the roles has no id that holds in another run.
    int lastFace = 0;
    for (const TextLine& line : layout.lines)
        for (const GlyphRun& run : line.runs) lastFace = std::max(lastFace, run.face);
    if (lastFace < 0 || lastFace >= kRoleFaces || static_cast<size_t>(lastFace) >= fonts.faceCount()) return;
    Writer body;
    body.U32(static_cast<uint32_t>(lastFace + 1));
    for (int id = 0; id <= lastFace; ++id) {
        const FontFace& face = fonts.face(id);
        body.I32(id);
        body.Bytes(face.file);
        body.I32(face.index);
        body.Bytes(FileStamp(face.file));
    }
    WriteLayout(body, layout);
    body.I32(image.width);
    body.I32(image.height);
    body.Bytes(EncodePixels(image));

    Entry entry;
    entry.key = KeyOf(text, settings);
    entry.body = std::move(body.text());
    entry.checksum = Checksum(entry.key, entry.body);
    entry.checked = true;
    entry.keptThisRun = true;
    entry.newThisRun = true;
    std::erase_if(entries_, [&](const Entry& e) { return e.key == entry.key; });
    entries_.push_back(std::move(entry));
    changed_ = true;
}

void TextPictureCache::OnFrame(FramePhase phase, const TimeState& time) {
    if (phase == FramePhase::Render && collecting_ && time.unscaledTime >= kCollectSeconds) Flush();
}

void TextPictureCache::Flush() {
    collecting_ = false;
    if (!changed_ || path_.empty()) return;
    changed_ = false;
    Write();
}

void TextPictureCache::Write() {
    namespace fs = std::filesystem;
    std::error_code error;
    // A cache does not make the data folder: the game makes it when it first keeps progress.
    if (!fs::is_directory(fs::path(path_).parent_path(), error)) return;
    const std::string environment = EnvironmentNow();
    if (environment.empty()) return;
    // Labels of this run last, so the oldest are the first dropped; labels kept under other
    // libraries than this run's are dropped.
    std::vector<const Entry*> kept;
    for (bool thisRun : {false, true})
        for (const Entry& entry : entries_)
            if (entry.keptThisRun == thisRun && (entry.newThisRun || environment == readEnvironment_))
                kept.push_back(&entry);
    size_t bytes = 0;
    size_t first = kept.size();
    while (first > 0 && kept.size() - first < kMaxLabels) {
        const size_t size = kept[first - 1]->key.size() + kept[first - 1]->body.size();
        if (bytes + size > kMaxBytes) break;
        bytes += size;
        --first;
    }
    Writer out;
    out.text() = std::string(kHeader) + "\n" + environment + "end\n";
    out.U32(static_cast<uint32_t>(kept.size() - first));
    for (size_t i = first; i < kept.size(); ++i) {
        out.U64(kept[i]->checksum);
        out.Bytes(kept[i]->key);
        out.Bytes(kept[i]->body);
    }
    ReplaceCacheFile(path_, out.text());
}

} // namespace qv
