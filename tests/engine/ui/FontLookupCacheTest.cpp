// The font library keeps fontconfig's answers for its roles in a small file, so a start need
// not load fontconfig to learn them again; an answer is taken only while what it depends on is
// as it was, and a file that cannot be trusted is ignored and written anew.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/FontLibrary.h"
#include "tests/support/TempFolder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::trunc) << text; }

// `text` with its last line that starts with `prefix` replaced by `line`.
std::string ReplaceLine(std::string text, const std::string& prefix, const std::string& line) {
    size_t at = text.rfind("\n" + prefix);
    if (at == std::string::npos) return text;
    ++at;
    return text.replace(at, text.find('\n', at) - at, line);
}

// Whether two libraries give the Sans role the same face and characters.
void ExpectSameSans(FontLibrary& a, FontLibrary& b) {
    const int sans = a.FaceOf(FontRole::Sans);
    EXPECT_EQ(a.face(sans).file, b.face(sans).file);
    EXPECT_EQ(a.face(sans).index, b.face(sans).index);
    EXPECT_EQ(a.face(sans).family, b.face(sans).family);
    for (char32_t c : {U'A', U'z', U' ', U'é', U'ж', U'Ω', U'€', U'あ', U'中', U'ب', char32_t(0x1F600), char32_t(0x10FFFF)})
        EXPECT_EQ(a.Covers(sans, c), b.Covers(sans, c)) << "U+" << std::hex << unsigned(c);
}

TEST(FontLookupCache, AStartKeepsTheAnswerAndTheNextTakesItAsItWas) {
    Engine engine{EngineOptions{.logToStderr = false}};
    test::TempFolder data("qv-fonts");
    const std::string cache = FontLibrary::LookupCacheIn(data.path());
    FontLibrary uncached;
    ASSERT_TRUE(uncached.ready()) << "fonts missing: run scripts/deps.sh";
    {
        FontLibrary first(cache);
        ASSERT_TRUE(first.ready());
        ExpectSameSans(first, uncached);
    }
    ASSERT_TRUE(fs::is_regular_file(cache)) << "the first start keeps its answer";
    FontLibrary second(cache);
    ASSERT_TRUE(second.ready());
    ExpectSameSans(second, uncached);
    EXPECT_TRUE(second.Covers(second.FaceOf(FontRole::Sans), U'A'));
    EXPECT_FALSE(second.Covers(second.FaceOf(FontRole::Sans), U'あ')) << "kana is not in the Latin face";
    // The other roles are still found through fontconfig when a text needs them.
    EXPECT_TRUE(second.Covers(second.FaceOf(FontRole::Japanese), U'あ'));
}

// What the answer depends on: the font file it names and the configuration it was given under.
TEST(FontLookupCache, AnAnswerIsTakenOnlyWhileWhatItDependsOnIsAsItWas) {
    Engine engine{EngineOptions{.logToStderr = false}};
    FontLibrary uncached;
    ASSERT_TRUE(uncached.ready()) << "fonts missing: run scripts/deps.sh";
    const std::string real = uncached.face(uncached.FaceOf(FontRole::Sans)).file;

    // A change is made to the copy of the font the answer names, or to the answer file itself.
    using Change = std::function<void(const std::string& copy, const std::string& cache)>;
    struct Case {
        const char* change;
        Change make;
        bool taken;
    } cases[] = {
        {"nothing", [](const std::string&, const std::string&) {}, true},
        {"the font file touched", [](const std::string& copy, const std::string&) {
             fs::last_write_time(copy, fs::last_write_time(copy) + std::chrono::seconds(5));
         }, false},
        {"the font file gone", [](const std::string& copy, const std::string&) { fs::remove(copy); }, false},
        {"the font file grown", [](const std::string& copy, const std::string&) {
             std::ofstream(copy, std::ios::binary | std::ios::app) << '\0';
         }, false},
        {"another configuration", [](const std::string&, const std::string& cache) {
             WriteText(cache, ReplaceLine(ReadText(cache), "stamp /etc/fonts/fonts.conf",
                                          "stamp /etc/fonts/fonts.conf 1 1.0"));
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        test::TempFolder data("qv-fonts");
        const std::string cache = FontLibrary::LookupCacheIn(data.path());
        { FontLibrary first(cache); }
        // The answer is pointed at a copy of the font, with the same size and time: a start that
        // takes the answer draws with the copy.
        const std::string copy = data / "copy.ttf";
        fs::copy_file(real, copy);
        fs::last_write_time(copy, fs::last_write_time(real));
        WriteText(cache, ReplaceLine(ReadText(cache), "file ", "file " + copy));
        c.make(copy, cache);
        FontLibrary next(cache);
        ASSERT_TRUE(next.ready());
        EXPECT_EQ(next.face(next.FaceOf(FontRole::Sans)).file, c.taken ? copy : real);
    }
}

// A file that cannot be trusted is ignored without a word and written anew; a data folder that
// is not there is not made for it.
TEST(FontLookupCache, ADamagedFileIsIgnoredAndWrittenAnew) {
    Engine engine{EngineOptions{.logToStderr = false}};
    engine.log.ClearSinks();
    auto* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    FontLibrary uncached;
    ASSERT_TRUE(uncached.ready()) << "fonts missing: run scripts/deps.sh";
    std::string good;
    {
        test::TempFolder data("qv-fonts");
        { FontLibrary first(FontLibrary::LookupCacheIn(data.path())); }
        good = ReadText(FontLibrary::LookupCacheIn(data.path()));
    }
    ASSERT_NE(good.find("\nchars "), std::string::npos);
    const std::string damaged[] = {
        "",
        "not a cache at all\n",
        good.substr(0, good.size() / 2),
        good.substr(0, good.rfind("\nend")),
        ReplaceLine(good, "font lookups", "font lookups 99"),
        ReplaceLine(good, "chars ", "chars 7e-20"),
        ReplaceLine(good, "chars ", "chars zz"),
        ReplaceLine(good, "index ", "index -3"),
        ReplaceLine(good, "file ", "query left open"),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text.substr(0, 40));
        test::TempFolder data("qv-fonts");
        const std::string cache = FontLibrary::LookupCacheIn(data.path());
        WriteText(cache, text);
        FontLibrary next(cache);
        ASSERT_TRUE(next.ready());
        ExpectSameSans(next, uncached);
        EXPECT_EQ(ReadText(cache), good) << "written anew";
    }
    EXPECT_TRUE(log->lines.empty()) << log->lines.front().text;

    test::TempFolder data("qv-fonts");
    const std::string nowhere = FontLibrary::LookupCacheIn(data / "not-made-yet");
    FontLibrary next(nowhere);
    EXPECT_TRUE(next.ready());
    EXPECT_FALSE(fs::exists(data / "not-made-yet"));
}

} // namespace
} // namespace qv
