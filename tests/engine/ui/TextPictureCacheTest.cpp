// Labels laid out in one run are kept with their pixels in the data folder, and the next run
// draws them from there: exactly what a fresh layout gives, without opening a font, and only
// while nothing that decided them has changed.
#include "engine/ui/TextPictureCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayoutCache.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Binary mode matters because the store's file holds raw pixel data after its text head. A file
// that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before the
// caller's next step opens it.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// `text` with the line after the first line that starts with `prefix` and holds `holding`
// replaced by `line`.
std::string ReplaceNextLine(std::string text, const std::string& prefix, const std::string& holding,
                            const std::string& line) {
    // A match in the middle of a line, or on a line without `holding`, is passed over, and the
    // search resumes one character further on.
    for (size_t at = 0; (at = text.find(prefix, at)) != std::string::npos; ++at) {
        const size_t end = text.find('\n', at);
        if ((at != 0 && text[at - 1] != '\n') || text.substr(at, end - at).find(holding) == std::string::npos) continue;
        const size_t next = end + 1;
        return text.replace(next, text.find('\n', next) - next, line);
    }
    // Marks the test as failed but still returns, so a case whose line is not found cannot pass as
    // if its change had been made.
    ADD_FAILURE() << "no line " << prefix << "..." << holding;
    return text;
}

// `text` with its last line that starts with `prefix` replaced by `line`.
std::string ReplaceLastLine(std::string text, const std::string& prefix, const std::string& line) {
    // The newline in the search ties the match to a line's start, which also means the very first
    // line is never replaced. Stepping past it keeps the line break in place.
    size_t at = text.rfind("\n" + prefix);
    if (at == std::string::npos) return text;
    ++at;
    return text.replace(at, text.find('\n', at) - at, line);
}

// A file's size and time as the stores write them.
std::string StampText(const std::string& path) {
    // The nanoseconds are not padded: 1200 bytes changed at 5 seconds and 7 nanoseconds give "1200
    // 5.7". The text has to match the stores' own form exactly, or a rewritten stamp would count
    // as a change.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "-";
    return std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec);
}

struct Label {
    std::string text;
    TextSettings settings;
};

TextSettings Settings(int size, int maxWidth, TextAlignment alignment, const char* language = "en") {
    TextSettings s;
    s.pixelSize = size;
    s.maxWidth = maxWidth;
    s.alignment = alignment;
    s.language = language;
    return s;
}

// Counts are asserted before the lists are indexed together. A failed ASSERT leaves only this
// helper, so the calling test goes on to its next check.
void ExpectSameLayout(const TextLayout& a, const TextLayout& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (size_t l = 0; l < a.lines.size(); ++l) {
        const TextLine& x = a.lines[l];
        const TextLine& y = b.lines[l];
        EXPECT_EQ(std::tie(x.x, x.y, x.width, x.height, x.baseline), std::tie(y.x, y.y, y.width, y.height, y.baseline));
        ASSERT_EQ(x.runs.size(), y.runs.size());
        for (size_t r = 0; r < x.runs.size(); ++r) {
            const GlyphRun& p = x.runs[r];
            const GlyphRun& q = y.runs[r];
            EXPECT_EQ(p.text, q.text);
            EXPECT_EQ(p.face, q.face);
            EXPECT_EQ(p.style, q.style);
            EXPECT_EQ(p.rightToLeft, q.rightToLeft);
            EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height), std::tie(q.x, q.y, q.width, q.height));
        }
    }
}

// This form of std::equal reads as many bytes from `b` as `a` has, so the dimensions must agree
// before it runs.
void ExpectSamePixels(const Image& a, const Image& b) {
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_TRUE(std::equal(a.rgba.begin(), a.rgba.end(), b.rgba.begin())) << "the pixels differ";
}

// Each test gets a new fixture, and so an empty data folder of its own. The engine is declared
// before the log because the log is captured from it.
class TextPictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(data.path().empty());
        FontLibrary probe;
        ASSERT_TRUE(probe.ready()) << "fonts missing: run scripts/deps.sh";
    }

    // A run: a font library keeping its lookups in the data folder, and the picture store.
    struct Run {
        // The end of a Run's scope stands for the end of a program run: the store then writes what
        // was laid out. Tests therefore close the scope before they look at the file or begin the
        // next run. Members are destroyed in reverse order, so the store goes while the font
        // library still lives.
        explicit Run(const test::TempFolder& data)
            : fonts(FontLibrary::LookupCacheIn(data.path())), pictures(TextPictureCache::FileIn(data.path())) {}
        // Lays the label out, or takes it from the store: true when it was taken.
        bool Show(const Label& label, TextLayoutCache& cache) {
            // Asked before Update, because Update hands a missing label to the store and could
            // change the answer.
            const bool kept = taken(label);
            cache.Update(fonts, label.text, label.settings, &pictures);
            return kept;
        }
        bool taken(const Label& label) {
            TextPictureCache::Picture ignored;
            return pictures.Find(fonts, label.text, label.settings, ignored);
        }
        FontLibrary fonts;
        TextPictureCache pictures;
    };

    std::string file() const { return TextPictureCache::FileIn(data.path()); }
    // Lays the labels out in a run of their own, which keeps them.
    void Keep(const std::vector<Label>& labels) {
        Run run(data);
        for (const Label& label : labels) {
            // A new layout cache for each label, so no label is compared with the one before it.
            TextLayoutCache cache;
            cache.Update(run.fonts, label.text, label.settings, &run.pictures);
        }
    }

    std::unique_ptr<Engine> engine = test::MakeQuietEngine();
    CaptureSink* log = test::CaptureLog(*engine);
    test::TempFolder data{"qv-pictures"};
    const Label title{"CLICK OR PRESS ENTER TO BEGIN", Settings(28, 0, TextAlignment::Center)};
};

TEST_F(TextPictureCacheTest, AKeptLabelIsExactlyWhatAFreshLayoutGivesAndOpensNoFont) {
    TextSettings translucent = Settings(20, 0, TextAlignment::Left);
    translucent.color = Color(0.2f, 0.6f, 0.9f, 0.5f);
    TextSettings plain = Settings(18, 0, TextAlignment::Left);
    plain.richText = false;
    // The labels differ in what a stored picture must reproduce: markup, wrapping, line breaks,
    // alignment, half-transparent colour, markup shown as text, right-to-left script and Japanese.
    const std::vector<Label> labels = {
        title,
        {"<color=#ff8800>Gold</color> and <size=30>big</size> words wrapped in a narrow box",
         Settings(22, 160, TextAlignment::Left)},
        {"First line\nand a second, longer line", Settings(24, 0, TextAlignment::Right)},
        {"Level 12 \u2014 \u00e9t\u00e9 \u0436", translucent},
        {"<color=#ff0000>kept as it is</color>", plain},
        {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 12", Settings(26, 0, TextAlignment::Center, "ar")},
        {"\u3088\u3046\u3053\u305d\u3001\u4e16\u754c\u3078", Settings(26, 120, TextAlignment::Left, "ja")},
    };
    // Declared outside the first run's scope so that its layouts and images are still there to
    // compare with once that run has ended and written its file.
    std::vector<TextLayoutCache> fresh(labels.size());
    {
        Run first(data);
        for (size_t i = 0; i < labels.size(); ++i) EXPECT_FALSE(first.Show(labels[i], fresh[i])) << labels[i].text;
        EXPECT_FALSE(fs::exists(file())) << "nothing is written while the run collects";
    }
    ASSERT_TRUE(fs::is_regular_file(file())) << "the run's end writes what it laid out";
    const auto written = fs::last_write_time(file());

    Run second(data);
    EXPECT_EQ(second.pictures.size(), labels.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(labels[i].text);
        TextLayoutCache kept;
        EXPECT_TRUE(second.Show(labels[i], kept)) << "taken from the store";
        ExpectSameLayout(kept.layout(), fresh[i].layout());
        ExpectSamePixels(*kept.image(), *fresh[i].image());
    }
    EXPECT_EQ(second.fonts.openFontCount(), 0u) << "no font opened for kept labels";
    // Flushing by hand gives the store its chance to write while the test can still check the
    // file's time; waiting for the destructor would be too late.
    second.pictures.Flush();
    EXPECT_EQ(fs::last_write_time(file()), written) << "a run that only took labels writes nothing";
}

// Everything that decides a label is part of what it is kept under: a change to any of it
// lays the label out again.
TEST_F(TextPictureCacheTest, AnythingThatDecidedALabelChangedIsAMiss) {
    const std::string sans = FontLibrary().face(0).file;
    // `label` alters what is asked for, `files` alters what lies on disk after the label was kept.
    // The row that changes nothing is the control: it shows that the set-up alone gives a hit, so
    // a miss in another row comes from that row's change.
    struct Case {
        const char* change;
        std::function<void(Label&)> label;
        std::function<void(const std::string& copy, const std::string& lookups, const std::string& pictures)> files;
        bool taken;
    };
    auto none = [](Label&) {};
    auto untouched = [](const std::string&, const std::string&, const std::string&) {};
    const std::vector<Case> cases = {
        {"nothing", none, untouched, true},
        {"the text", [](Label& l) { l.text += "!"; }, untouched, false},
        {"the size", [](Label& l) { l.settings.pixelSize += 1; }, untouched, false},
        {"the colour", [](Label& l) { l.settings.color.g = 0.5f; }, untouched, false},
        {"the wrap width", [](Label& l) { l.settings.maxWidth = 200; }, untouched, false},
        {"the alignment", [](Label& l) { l.settings.alignment = TextAlignment::Right; }, untouched, false},
        {"the language", [](Label& l) { l.settings.language = "ja"; }, untouched, false},
        {"rich text off", [](Label& l) { l.settings.richText = false; }, untouched, false},
        // The font library still answers the copy, told its new time by a later run.
        {"the font file touched", none,
         [](const std::string& copy, const std::string& lookups, const std::string&) {
             // The lookup file must be given the new stamp as well. Otherwise the font library
             // would drop the copy and answer with the installed font, and the miss would come
             // from another path instead of the font's changed time. The assertion confirms that
             // the copy is still the answer.
             fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(5));
             WriteBytes(lookups, ReplaceLastLine(ReadBytes(lookups), "stamp ", "stamp " + StampText(copy)));
             ASSERT_EQ(FontLibrary(lookups).face(0).file, copy);
         },
         false},
        {"the face answered by another file", none,
         [](const std::string&, const std::string& lookups, const std::string&) { fs::remove(lookups); }, false},
        {"FreeType's file changed", none,
         [](const std::string&, const std::string&, const std::string& pictures) {
             // The stamp is the line after the library's own line; a size of 1 byte cannot match
             // the real library.
             WriteBytes(pictures, ReplaceNextLine(ReadBytes(pictures), "library ", "libfreetype", "stamp 1 2.3"));
         },
         false},
        {"a text library at another path", none,
         [](const std::string&, const std::string&, const std::string& pictures) {
             WriteBytes(pictures, ReplaceLastLine(ReadBytes(pictures), "library /",
                                                  "library /nowhere/libfribidi.so.0"));
         },
         false},
        {"another program", none,
         [](const std::string&, const std::string&, const std::string& pictures) {
             WriteBytes(pictures, ReplaceNextLine(ReadBytes(pictures), "program ", "/", "stamp 9 9.9"));
         },
         false},
    };
    // Every case starts from a new folder and keeps the title there first. Then the files are
    // changed, and a new font library and store read them from disk, so nothing remembered in
    // memory can decide the answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        test::TempFolder folder("qv-pictures");
        const std::string lookups = FontLibrary::LookupCacheIn(folder.path());
        const std::string pictures = TextPictureCache::FileIn(folder.path());
        // The Sans face's answer is pointed at a copy of its font, so the test may touch it.
        { FontLibrary learn(lookups); }
        const std::string copy = folder / "copy.ttf";
        fs::copy_file(sans, copy);
        // Path and stamp are replaced together: the copy has a modification time of its own, and
        // with the old stamp the font library would refuse the answer and look the font up again.
        WriteBytes(lookups, ReplaceLastLine(ReplaceLastLine(ReadBytes(lookups), "file ", "file " + copy), "stamp ",
                                            "stamp " + StampText(copy)));
        {
            FontLibrary fonts(lookups);
            // If the copy were not in use here, touching it later would prove nothing about the
            // store.
            ASSERT_EQ(fonts.face(0).file, copy);
            TextPictureCache store(pictures);
            TextLayoutCache cache;
            cache.Update(fonts, title.text, title.settings, &store);
        }
        c.files(copy, lookups, pictures);
        Label asked = title;
        c.label(asked);
        FontLibrary fonts(lookups);
        TextPictureCache store(pictures);
        TextPictureCache::Picture picture;
        EXPECT_EQ(store.Find(fonts, asked.text, asked.settings, picture), c.taken);
    }
}

// A file that cannot be trusted is passed over without a word and written anew at the end of a
// run; a data folder that is not there is not made.
TEST_F(TextPictureCacheTest, ADamagedFileIsIgnoredAndWrittenAnew) {
    Keep({title});
    const std::string good = ReadBytes(file());
    // The text head ends with the line "end"; adding the 5 characters of "\nend\n" gives the
    // offset where the binary part begins.
    const size_t head = good.find("\nend\n") + 5;
    ASSERT_LT(head, good.size());
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        // Flipping one bit always changes the byte and leaves the file's length alone, so only a
        // check of the content can notice it.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    auto countOf = [&](uint32_t count) {
        std::string bytes = good;
        // The entry count is the first four bytes after the head, lowest byte first: 2 is written
        // as 02 00 00 00.
        for (int i = 0; i < 4; ++i) bytes[head + static_cast<size_t>(i)] = static_cast<char>(count >> (8 * i));
        return bytes;
    };
    // The good file holds one label, so a count of 2 promises an entry that is not there. The cuts
    // and the extra byte change the length, while the flipped bytes and false counts leave it as
    // it was.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"foreign", "not a store of pictures at all\n"},
        {"another version", "text pictures 99" + good.substr(good.find('\n'))},
        {"cut in its head", good.substr(0, head / 2)},
        {"cut in its pictures", good.substr(0, head + (good.size() - head) / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"a byte more", good + "x"},
        {"a pixel changed", flipped(good.size() - 3)},
        {"a glyph run changed", flipped(head + 80)},
        {"a huge count", countOf(0xffffffffu)},
        {"one entry more than it holds", countOf(2)},
    };
    // Each round overwrites the file left by the last. The inner run has to miss, lay the title
    // out and end, which writes the file; only then can the next run show that the new file is
    // good.
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        WriteBytes(file(), bytes);
        {
            Run run(data);
            TextLayoutCache cache;
            EXPECT_FALSE(run.Show(title, cache)) << "laid out afresh";
            EXPECT_GT(cache.image()->width, 1);
        }
        Run next(data);
        EXPECT_TRUE(next.taken(title)) << "written anew";
    }

    const std::string nowhere = data / "not-made-yet";
    {
        FontLibrary fonts;
        TextPictureCache store(TextPictureCache::FileIn(nowhere));
        TextLayoutCache cache;
        cache.Update(fonts, title.text, title.settings, &store);
    }
    EXPECT_FALSE(fs::exists(nowhere));
    {
        FontLibrary fonts;
        TextPictureCache none("");
        TextLayoutCache cache;
        cache.Update(fonts, title.text, title.settings, &none);
        EXPECT_EQ(none.size(), 0u);
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(log->lines.empty()) << log->lines.front().text;
}

// The store holds the labels of the last starts: what a run lays out in its first seconds, written
// once; the oldest labels not shown again are the first dropped.
TEST_F(TextPictureCacheTest, TheFileKeepsTheLabelsOfTheLastStartsWithinItsBounds) {
    auto numbered = [](size_t n) { return Label{"Label " + std::to_string(n), Settings(16, 0, TextAlignment::Left)}; };
    std::vector<Label> many;
    // Four labels more than the store may hold: numbers 0 to 3 must go, which leaves number 4 as
    // the oldest one kept.
    for (size_t n = 0; n < TextPictureCache::kMaxLabels + 4; ++n) many.push_back(numbered(n));
    Keep(many);
    {
        Run run(data);
        EXPECT_EQ(run.pictures.size(), TextPictureCache::kMaxLabels);
        for (size_t n = 0; n < 4; ++n) EXPECT_FALSE(run.taken(many[n])) << "the oldest are dropped: " << n;
        EXPECT_TRUE(run.taken(many[4]));
        // Shown again in this run, label 4 is as new as the one laid out now.
        TextLayoutCache again, added;
        // The store is full, so adding label 1000 pushes one label out. By age alone that would be
        // number 4; showing it again renews it, and number 5 goes in its place.
        EXPECT_TRUE(run.Show(many[4], again));
        EXPECT_FALSE(run.Show(numbered(1000), added));
    }
    {
        Run run(data);
        EXPECT_TRUE(run.taken(many[4]));
        EXPECT_TRUE(run.taken(numbered(1000)));
        EXPECT_FALSE(run.taken(many[5])) << "the oldest label not shown again made room";
    }

    // Written after the first seconds, not on the first frames; later labels are not kept.
    test::TempFolder later("qv-pictures");
    FontLibrary fonts;
    TextPictureCache store(TextPictureCache::FileIn(later.path()));
    // The test sets the clock itself and calls OnFrame directly, so the collecting time passes
    // without waiting: at 0.5 seconds no file may exist, at kCollectSeconds it must.
    TimeState time;
    TextLayoutCache first, afterwards;
    first.Update(fonts, "First", TextSettings{}, &store);
    time.unscaledTime = 0.5;
    store.OnFrame(FramePhase::Render, time);
    EXPECT_FALSE(fs::exists(TextPictureCache::FileIn(later.path())));
    time.unscaledTime = TextPictureCache::kCollectSeconds;
    store.OnFrame(FramePhase::Render, time);
    EXPECT_TRUE(fs::exists(TextPictureCache::FileIn(later.path())));
    // Laid out after the file was written, so even an explicit Flush must not add it.
    afterwards.Update(fonts, "Afterwards", TextSettings{}, &store);
    store.Flush();
    // A second store reads the file afresh, so the count is what is on disk and not what the first
    // store has in memory: "First" alone.
    TextPictureCache next(TextPictureCache::FileIn(later.path()));
    EXPECT_EQ(next.size(), 1u);
}

} // namespace
} // namespace qv
