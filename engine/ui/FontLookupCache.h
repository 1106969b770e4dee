#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// The characters a face has glyphs for, as sorted ranges of code points.
class CharCoverage {
public:
    CharCoverage() = default;
    explicit CharCoverage(std::vector<std::pair<char32_t, char32_t>> ranges);

    bool Has(char32_t codepoint) const;
    const std::vector<std::pair<char32_t, char32_t>>& ranges() const { return ranges_; }
    // "20-7e a0-17f ..." in hexadecimal, and back; Parse is false on anything else.
    std::string Text() const;
    static bool Parse(const std::string& text, CharCoverage& out);

private:
    std::vector<std::pair<char32_t, char32_t>> ranges_; // inclusive, ascending, apart
};

// What fontconfig answered for a font query (the family, style and language asked for): the
// face chosen and its characters, kept in a small file so that a start need not load
// fontconfig's configuration and caches to learn it again. An answer holds only while nothing
// it depends on has changed since: fontconfig's configuration, its caches and the font folders
// (their paths, sizes and times, and the variables that move them), and the font file chosen
// (its path, size and time). A file that is missing, damaged or of another version is ignored
// and written anew; a file that cannot be written is no fault: the lookups are then made each
// time.
class FontLookupCache {
public:
    struct Answer {
        std::string file;
        int index = 0;
        std::string family;
        CharCoverage coverage;
    };

    // An empty path keeps nothing. Reading happens here, once.
    explicit FontLookupCache(std::string path);

    // The answer kept for `query`, when it still holds.
    bool Find(const std::string& query, Answer& out) const;
    // Keeps an answer and writes the file again (atomically, beside it).
    void Store(const std::string& query, const Answer& answer);

    // What the answers depend on, as it is now: one line a path or variable.
    static std::string Environment();

private:
    struct Entry {
        Answer answer;
        std::string fileStamp;
    };
    void Write() const;

    std::string path_;
    std::string environment_;
    std::map<std::string, Entry> entries_;
};

} // namespace qv
