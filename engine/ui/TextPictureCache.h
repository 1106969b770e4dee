#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Image.h"
#include "engine/ui/TextLayout.h"

namespace qv {

class FontLibrary;

// Labels laid out in earlier runs, kept in a small file of the data folder with their layout and
// image, so that a start draws its first labels without opening a font, shaping a word or even
// loading the text libraries. A kept label is taken only while everything that decided it is as
// it was: its text and settings, the font file of every face it may have used (path, face, size
// and time, and the font library still choosing that file for the face), the text libraries'
// files (SDL_ttf, FreeType, HarfBuzz, FriBidi: path, size and time as loaded when it was kept),
// the loader's search path and this program's own file. Anything else is a miss and is laid out
// as usual.
//
// The file holds the labels of the last starts: a label laid out in a run's first seconds is
// kept, the file is written once, after those seconds or when the run ends sooner, and only when
// it has something new; the oldest labels are dropped beyond a few dozen or about a megabyte. A
// file that is missing, damaged or of another version or environment is ignored and written
// anew; a missing data folder is not made; nothing here throws or logs.
class TextPictureCache : public EngineSystem {
public:
    // How long after the start labels are collected, in seconds of the run.
    static constexpr double kCollectSeconds = 2.0;
    static constexpr size_t kMaxLabels = 48;
    static constexpr size_t kMaxBytes = 1 << 20;

    struct Picture {
        TextLayout layout;
        Image image;
    };

    // An empty path keeps nothing. The file is read here, once.
    explicit TextPictureCache(std::string path);
    // Writes what the run added, if it has not been written yet.
    ~TextPictureCache() override;
    TextPictureCache(const TextPictureCache&) = delete;
    TextPictureCache& operator=(const TextPictureCache&) = delete;

    // The current engine's store, in its data folder.
    static TextPictureCache& Current();
    // The store's file in a data folder (empty for none).
    static std::string FileIn(const std::string& dataFolder);

    // The label kept for this text and these settings when it still holds; asks `fonts` only
    // for the faces' files (which the font lookups answer), never for a font.
    bool Find(FontLibrary& fonts, std::string_view text, const TextSettings& settings, Picture& out);
    // Keeps a label just laid out by `fonts`, while the run is still collecting, unless its text
    // libraries or one of its fonts could not be opened.
    void Store(FontLibrary& fonts, std::string_view text, const TextSettings& settings, const TextLayout& layout,
               const Image& image);
    // Writes the file now when it has something new (the end of the collecting time, or the
    // run's end).
    void Flush();

    void OnFrame(FramePhase phase, const TimeState& time) override;

    size_t size() const { return entries_.size(); }

private:
    // A kept label: its key (the text and settings) and, coded, the faces it depends on, its
    // layout and its pixels. Checked against its checksum the first time it is taken.
    struct Entry {
        std::string key;
        std::string body;
        uint64_t checksum = 0;
        bool checked = false;
        bool keptThisRun = false; // laid out or taken in this run
        bool newThisRun = false;  // laid out in this run
    };

    void Read();
    void Write();

    std::string path_;
    // What the entries read from the file were kept under (the text libraries, this program);
    // they are taken only when it is as it is now.
    std::string readEnvironment_;
    std::vector<Entry> entries_; // oldest first
    bool collecting_ = true;
    bool changed_ = false;
};

} // namespace qv
