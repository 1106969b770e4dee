/*
 * Reads pixel-map text into sprites. Parse makes a new reader for each text; the reader takes the
 * first word of a line as a directive, and 'sprite' opens the sprite that the following size,
 * pivot, ppu and frame lines fill in. A frame takes its pixel rows from the same line stream.
 * Finished sprites gather inside the reader and reach the caller's list only when the whole text
 * was good, so a failure leaves that list as it was.
 */
#include "engine/render/PixelMap.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/Palette.h"

namespace qv {
namespace {

// Also removes the carriage return of Windows line ends, which would otherwise make every pixel
// row one character too wide. Leading blanks stay.
std::string TrimRight(std::string line) {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    return line;
}

// Reads one file line by line; every failure names the file and the line.
class PixelMapReader {
public:
    PixelMapReader(std::string_view text, const std::string& source, const Palette& palette)
        : in_(std::string(text)), source_(source), palette_(palette) {}

    bool Read(std::vector<PixelMap>& out) {
        std::string line;
        while (NextLine(line)) {
            std::istringstream fields(line);
            std::string word;
            // Blank lines and comments are skipped only between directives; inside a frame,
            // ReadFrame takes them as rows.
            if (!(fields >> word) || word[0] == '#') continue;
            if (!Directive(word, fields)) return false;
        }
        // No further 'sprite' line comes to close the last sprite, so it is checked here.
        if (!FinishSprite()) return false;
        // Appends, so sprites from earlier files stay; names are compared only within one text.
        out.insert(out.end(), maps_.begin(), maps_.end());
        return true;
    }

    const std::string& error() const { return error_; }

private:
    bool NextLine(std::string& line) {
        if (!std::getline(in_, line)) return false;
        ++lineNumber_;
        line = TrimRight(line);
        return true;
    }

    // Returns false so that callers can log and give up in one statement.
    bool Fail(const std::string& why) {
        error_ = source_ + ":" + std::to_string(lineNumber_) + ": " + why;
        Log::Error(error_);
        return false;
    }

    bool Directive(const std::string& word, std::istringstream& fields) {
        if (word == "sprite") return StartSprite(fields);
        if (!current_) return Fail("'" + word + "' before any 'sprite NAME' line");
        if (word == "size") return ReadSize(fields);
        if (word == "pivot") return ReadPivot(fields);
        if (word == "ppu") return ReadPixelsPerUnit(fields);
        if (word == "frame") return ReadFrame();
        return Fail("unknown line '" + word + "' (expected sprite, size, pivot, ppu or frame)");
    }

    // Consumes a word while looking, so it must be the last read of a line.
    static bool AtEnd(std::istringstream& fields) {
        std::string extra;
        return !(fields >> extra);
    }

    bool StartSprite(std::istringstream& fields) {
        // Closes the previous sprite first, so its missing frame is reported before anything about
        // this line.
        if (!FinishSprite()) return false;
        std::string name;
        if (!(fields >> name) || !AtEnd(fields)) return Fail("expected 'sprite NAME'");
        for (const PixelMap& map : maps_)
            if (map.name == name) return Fail("the sprite '" + name + "' is defined twice");
        maps_.push_back({});
        // Points into the vector, where push_back may move the elements; it is taken again after
        // each push_back, and nothing else adds to maps_.
        current_ = &maps_.back();
        current_->name = name;
        spriteLine_ = lineNumber_;
        return true;
    }

    bool FinishSprite() {
        if (!current_) return true;
        if (current_->frames.empty()) {
            lineNumber_ = spriteLine_;
            return Fail("the sprite '" + current_->name + "' has no frame");
        }
        current_ = nullptr;
        return true;
    }

    bool ReadSize(std::istringstream& fields) {
        int width = 0, height = 0;
        if (!(fields >> width >> height) || !AtEnd(fields)) return Fail("expected 'size WIDTH HEIGHT'");
        if (width <= 0 || height <= 0 || width > 1024 || height > 1024)
            return Fail("the size must be between 1 and 1024 pixels each way");
        // Frames already read have the old size, and all frames of a sprite must match. Pivot and
        // ppu have no such limit and may follow the frames.
        if (!current_->frames.empty()) return Fail("'size' must come before the first frame");
        current_->width = width;
        current_->height = height;
        return true;
    }

    bool ReadPivot(std::istringstream& fields) {
        float x = 0, y = 0;
        if (!(fields >> x >> y) || !AtEnd(fields)) return Fail("expected 'pivot X Y' (fractions, 0 to 1)");
        if (x < 0 || x > 1 || y < 0 || y > 1) return Fail("the pivot must lie within 0 to 1");
        current_->pivot = {x, y};
        return true;
    }

    bool ReadPixelsPerUnit(std::istringstream& fields) {
        float ppu = 0;
        if (!(fields >> ppu) || !AtEnd(fields)) return Fail("expected 'ppu NUMBER'");
        if (ppu <= 0) return Fail("ppu must be above 0");
        current_->pixelsPerUnit = ppu;
        return true;
    }

    bool ReadFrame() {
        // ReadSize refuses 0, so a width of 0 means that no size was given yet.
        if (current_->width == 0) return Fail("'frame' before 'size WIDTH HEIGHT'");
        Image frame(current_->width, current_->height);
        std::string row;
        // Rows are taken as they come, with y = 0 first. A row spelling a directive is still
        // pixels, and an empty line fails the width check.
        for (int y = 0; y < current_->height; ++y) {
            if (!NextLine(row))
                return Fail("the frame ends after " + std::to_string(y) + " of " +
                            std::to_string(current_->height) + " rows");
            // Counts bytes, so a character outside ASCII takes more than one column.
            if (static_cast<int>(row.size()) != current_->width)
                return Fail("the row is " + std::to_string(row.size()) + " characters wide, not " +
                            std::to_string(current_->width));
            for (int x = 0; x < current_->width; ++x) {
                auto color = palette_.ColorOfKey(row[x]);
                if (!color)
                    return Fail(std::string("'") + row[x] + "' (column " + std::to_string(x + 1) +
                                ") is not in the palette");
                frame.SetPixel(x, y, *color);
            }
        }
        current_->frames.push_back(std::move(frame));
        return true;
    }

    std::istringstream in_;
    // This and the palette are references, so both must outlive the reader; the text itself is
    // copied into in_.
    const std::string& source_;
    const Palette& palette_;
    std::vector<PixelMap> maps_;
    PixelMap* current_ = nullptr;
    int lineNumber_ = 0;
    int spriteLine_ = 0;
    std::string error_;
};

} // namespace

bool PixelMapParser::Parse(std::string_view text, const std::string& sourceName,
                           std::vector<PixelMap>& out) {
    PixelMapReader reader(text, sourceName, palette_);
    bool ok = reader.Read(out);
    // The reader ends with this call, so its message is copied out, and a success clears the
    // message of an earlier failure.
    lastError_ = ok ? std::string() : reader.error();
    return ok;
}

bool PixelMapParser::ParseFile(const std::string& path, std::vector<PixelMap>& out) {
    std::ifstream in(path);
    if (!in) {
        lastError_ = path + ": cannot read the pixel map";
        Log::Error(lastError_);
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, out);
}

} // namespace qv
