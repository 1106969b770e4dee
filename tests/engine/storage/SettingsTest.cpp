/*
 * Checks the Settings store: typed values kept under keys, read from settings.json at first use
 * and written back by Save. Tests usually write through one Settings object and read through a
 * second one on the same folder, so that a value can only have come from the file. Others prepare
 * the file by hand, make writing fail, or use the store the engine owns. The parameterized part
 * feeds in broken files, which must be moved aside with one logged error while the defaults take
 * over. A capturing log sink shows what was reported, or that nothing was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/storage/FaultInjectingFileSystem.h"
#include "engine/storage/Settings.h"
#include "engine/storage/SettingsFile.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using qv::test::TempFolder;

namespace {

// The order of the members matters, as they are initialized from top to bottom: `log` needs
// `engine`, and `file` needs `temp`.
class SettingsTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    // The engine's log owns the sink; this pointer is for looking at the captured lines.
    CaptureSink* log = static_cast<CaptureSink*>(engine.log.AddSink(std::make_unique<CaptureSink>()));
    TempFolder temp;
    std::string file = temp / "settings.json";

    // Shares nothing in memory with earlier stores, only the folder, so its values show what is
    // really on disk.
    Settings Fresh() { return Settings(PersistentFolder(temp.path())); }
};

TEST_F(SettingsTest, ValuesSurviveSaveAndAFreshLoad) {
    {
        Settings settings = Fresh();
        settings.SetInt("lastLevel", -42);
        settings.SetInt("min", std::numeric_limits<int>::min());
        settings.SetFloat("volume", 0.1f);
        settings.SetString("language", "ar");
        // The key and the value need escaping in JSON. The length 14 counts the zero byte in the
        // middle (4 + 1 + 5 + 1 + 3); without it the text would end after "break".
        settings.SetString("odd key \" / ü", std::string("line\nbreak\0nul", 14));
        std::string error;
        ASSERT_TRUE(settings.Save(&error)) << error;
    }
    Settings settings = Fresh();
    EXPECT_EQ(settings.GetInt("lastLevel"), -42);
    EXPECT_EQ(settings.GetInt("min"), std::numeric_limits<int>::min());
    // Compared exactly: the number goes through decimal text and must come back as the same float.
    EXPECT_EQ(settings.GetFloat("volume"), 0.1f);
    EXPECT_EQ(settings.GetString("language"), "ar");
    EXPECT_EQ(settings.GetString("odd key \" / ü"), std::string("line\nbreak\0nul", 14));
    EXPECT_TRUE(log->lines.empty());
}

// A key has one value of one type. Asking with another type gives the caller's fallback, not a
// converted number, while HasKey ignores the type.
TEST_F(SettingsTest, AValueIsReadOnlyWithItsOwnType) {
    Settings settings = Fresh();
    settings.SetFloat("volume", 0.5f);
    EXPECT_TRUE(settings.HasKey("volume"));
    EXPECT_EQ(settings.GetInt("volume", 3), 3);
    EXPECT_EQ(settings.GetString("volume", "none"), "none");
    EXPECT_EQ(settings.GetFloat("volume", 1), 0.5f);
    settings.SetInt("volume", 2); // a new type replaces the old value
    EXPECT_EQ(settings.GetFloat("volume", 1), 1.0f);
    EXPECT_EQ(settings.GetInt("volume"), 2);
    EXPECT_FALSE(settings.HasKey("missing"));
    EXPECT_EQ(settings.GetString("missing", "fallback"), "fallback");
}

// A deletion has to count as a change, because Save writes nothing when there is none and the
// deleted key would return at the next load. Three stores in turn make sure that each step went
// through the file.
TEST_F(SettingsTest, DeletionsAreSavedToo) {
    {
        Settings settings = Fresh();
        settings.SetInt("a", 1);
        settings.SetInt("b", 2);
        ASSERT_TRUE(settings.Save());
    }
    {
        Settings settings = Fresh();
        settings.DeleteKey("a");
        EXPECT_FALSE(settings.HasKey("a"));
        ASSERT_TRUE(settings.Save());
    }
    {
        Settings settings = Fresh();
        EXPECT_FALSE(settings.HasKey("a"));
        EXPECT_EQ(settings.GetInt("b"), 2);
        settings.DeleteAll();
        ASSERT_TRUE(settings.Save());
    }
    EXPECT_FALSE(Fresh().HasKey("b"));
}

// The file appears only after the store is constructed. A constructor that read it would find
// nothing, and GetInt would not return 9.
TEST_F(SettingsTest, TheFileIsReadAtFirstUseNotBefore) {
    Settings settings = Fresh();
    TempFolder::WriteText(file, R"({"format": 1, "ints": {"level": 9}})");
    EXPECT_EQ(settings.GetInt("level"), 9);
}

// Covers what a person may write: the largest 32-bit int, a whole number in "floats", and an
// unknown key. None of these may log anything.
TEST_F(SettingsTest, AHandWrittenFileInTheDocumentedFormatIsRead) {
    TempFolder::WriteText(file, R"({
        "format": 1,
        "ints": {"level": 3, "big": 2147483647},
        "floats": {"volume": 0.25, "whole": 2},
        "strings": {"language": "ja"},
        "comment": "unknown top-level keys are ignored"
    })");
    Settings settings = Fresh();
    EXPECT_EQ(settings.GetInt("level"), 3);
    EXPECT_EQ(settings.GetInt("big"), 2147483647);
    EXPECT_EQ(settings.GetFloat("volume"), 0.25f);
    EXPECT_EQ(settings.GetFloat("whole"), 2.0f);
    EXPECT_EQ(settings.GetString("language"), "ja");
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(SettingsTest, NothingIsWrittenWhenNothingChanged) {
    Settings settings = Fresh();
    // Reading with a fallback must not store the fallback, or the Save after it would create a
    // file.
    EXPECT_EQ(settings.GetInt("level", 1), 1);
    EXPECT_TRUE(settings.Save());
    EXPECT_TRUE(temp.FileNames().empty());
    // The value equals the fallback used above but is still a change, since the key wasn't there
    // before.
    settings.SetInt("level", 1);
    EXPECT_TRUE(settings.Save());
    EXPECT_EQ(temp.FileNames(), std::vector<std::string>{"settings.json"});
}

// JSON has no form for NaN or infinity, so SetFloat must stop them before they reach the file. A
// refused call leaves an old value in place, creates no new key and logs one warning, hence two
// lines.
TEST_F(SettingsTest, NumbersThatAreNotFiniteAreRefused) {
    Settings settings = Fresh();
    settings.SetFloat("volume", 0.5f);
    settings.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    settings.SetFloat("speed", std::numeric_limits<float>::infinity());
    EXPECT_EQ(settings.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(settings.HasKey("speed"));
    ASSERT_EQ(log->lines.size(), 2u);
    EXPECT_EQ(log->lines[0].level, LogLevel::Warning);
    EXPECT_NE(log->lines[0].text.find("'volume'"), std::string::npos);
}

// The byte 0xff can't occur in UTF-8. Only the key is checked after loading, so this test doesn't
// fix what becomes of the text.
TEST_F(SettingsTest, TextThatIsNotUtf8IsSavedWithoutFailing) {
    Settings settings = Fresh();
    settings.SetString("name", "bad \xff byte");
    EXPECT_TRUE(settings.Save());
    EXPECT_TRUE(Fresh().HasKey("name"));
}

// A failed save may cost neither side anything: the old file stays as it was with no temporary
// file beside it, and the store keeps its values and still counts them as unsaved.
TEST_F(SettingsTest, AFailedSaveKeepsTheOldFileAndTheNewValues) {
    {
        Settings settings = Fresh();
        settings.SetInt("level", 1);
        ASSERT_TRUE(settings.Save());
    }
    std::string before = TempFolder::ReadText(file);
    // The test keeps its own pointer to the file system so that it can clear the faults later,
    // under a store already in use.
    auto faulty = std::make_shared<FaultInjectingFileSystem>();
    faulty->faults.writeLimit = 10;
    faulty->faults.writeError = "no space left on device";
    Settings settings(PersistentFolder(temp.path(), faulty));
    settings.SetInt("level", 2);
    std::string error;
    EXPECT_FALSE(settings.Save(&error));
    EXPECT_NE(error.find("no space left on device"), std::string::npos) << error;
    EXPECT_TRUE(log->Contains("Settings couldn't be saved"));
    EXPECT_EQ(TempFolder::ReadText(file), before);
    EXPECT_EQ(temp.FileNames(), std::vector<std::string>{"settings.json"});

    // Clears the faults and tries again with the same store. Had the failed Save marked the values
    // as saved, this one would write nothing and a fresh store would still read 1.
    faulty->faults = {};
    EXPECT_EQ(settings.GetInt("level"), 2);
    ASSERT_TRUE(settings.Save(&error)) << error; // still unsaved, so it is written now
    EXPECT_EQ(Fresh().GetInt("level"), 2);
}

TEST_F(SettingsTest, AFileTooLargeToReadIsKeptAsideUnread) {
    // One byte over the limit, the smallest size that must be refused.
    std::string huge(SettingsFile::kMaxBytes + 1, ' ');
    TempFolder::WriteText(file, huge);
    Settings settings = Fresh();
    EXPECT_EQ(settings.GetInt("level", 7), 7);
    ASSERT_EQ(log->lines.size(), 1u);
    EXPECT_EQ(log->lines[0].text, "Settings file '" + file + "' is broken: '" + file + "' is larger than the " +
                                      std::to_string(SettingsFile::kMaxBytes) +
                                      " bytes allowed; it was moved to 'settings.json.broken' and the "
                                      "defaults are used");
    // Moved with its full length, not cut to the limit.
    EXPECT_EQ(TempFolder::ReadText(temp / "settings.json.broken").size(), huge.size());
}

// The half-written temporary sits beside a good file. The first read must take its value from the
// good file and remove the other without a log line.
TEST_F(SettingsTest, TemporariesOfAnInterruptedSaveAreRemovedAtTheFirstRead) {
    TempFolder::WriteText(file, R"({"ints": {"level": 4}})");
    TempFolder::WriteText(temp / ".settings.json.tmp-Ab12Cd", R"({"ints": {"lev)");
    Settings settings = Fresh();
    // Has to come before the check of the file names, because it is this read that cleans up.
    EXPECT_EQ(settings.GetInt("level"), 4);
    EXPECT_EQ(temp.FileNames(), std::vector<std::string>{"settings.json"});
    EXPECT_TRUE(log->lines.empty());
}

TEST_F(SettingsTest, TheEngineOwnsOneStoreInTheApplicationsFolder) {
    // Set before the store is first asked for, so that it finds this folder.
    engine.application.persistentDataPath = temp / "from-data-dir";
    Settings& settings = engine.System<Settings>();
    EXPECT_EQ(&Settings::Current(), &settings);
    settings.SetString("language", "hi");
    ASSERT_TRUE(settings.Save());
    EXPECT_NE(TempFolder::ReadText(temp / "from-data-dir/settings.json").find("\"hi\""),
              std::string::npos);
}

// The value stays usable in memory even though there is nowhere to save it.
TEST_F(SettingsTest, WithoutAPersistentFolderSavingFailsClearly) {
    Settings& settings = engine.System<Settings>(); // no --data-dir and no environment
    settings.SetInt("level", 1);
    std::string error;
    EXPECT_FALSE(settings.Save(&error));
    EXPECT_EQ(error, "no persistent folder is set");
    EXPECT_EQ(settings.GetInt("level"), 1);
}

// `problem` is only the middle part of the logged line; the test adds the file path before it and
// the fate of the file after it.
struct BrokenFile {
    const char* label;
    std::string text;
    std::string problem;
};

void PrintTo(const BrokenFile& broken, std::ostream* out) { *out << broken.label; }

// SettingsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenSettingsTest : public SettingsTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSettingsTest, IsReportedKeptAsideAndTheDefaultsAreUsed) {
    TempFolder::WriteText(file, GetParam().text);
    Settings settings = Fresh();
    // This first read finds the fault and moves the file away, so the checks of the log and the
    // moved file have to follow it.
    EXPECT_EQ(settings.GetInt("level", 7), 7);
    EXPECT_FALSE(settings.HasKey("language"));

    // Two reads have happened by now, but the fault may be reported only once.
    ASSERT_EQ(log->lines.size(), 1u);
    const LogLine& line = log->lines[0];
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_EQ(line.text, "Settings file '" + file + "' is broken: " + GetParam().problem +
                             "; it was moved to 'settings.json.broken' and the defaults are used");
    EXPECT_EQ(TempFolder::ReadText(temp / "settings.json.broken"), GetParam().text);

    // The store must remain usable: a new save creates a good settings.json and leaves the moved
    // file untouched.
    settings.SetInt("level", 1);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(Fresh().GetInt("level"), 1);
    EXPECT_EQ(TempFolder::ReadText(temp / "settings.json.broken"), GetParam().text);
}

// JSON errors count bytes from 1: CutShort has 20 bytes and fails at byte 21, just past its end.
// The nesting position counts from 0: in NestedTooDeep 12 bytes come before the brackets and the
// object is level 1, so the 16th bracket opens level 17 at byte 12 + 15 = 27. The numbers sit just
// past their limits: 2147483648 is one more than an int holds, 1e39 fits a double but not a float,
// and 1e400 doesn't even fit a double, so it fails earlier, as invalid JSON.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSettingsTest,
    ::testing::Values(
        BrokenFile{"Empty", "", "it is not valid JSON (error at byte 1)"},
        BrokenFile{"CutShort", R"({"ints": {"level": 3)", "it is not valid JSON (error at byte 21)"},
        BrokenFile{"NotAnObject", R"([1, 2])", "the top level is not a JSON object"},
        BrokenFile{"SectionNotAnObject", R"({"ints": [1]})", "\"ints\" is not an object"},
        BrokenFile{"IntAsText", R"({"ints": {"level": "3"}})",
                   "\"ints\" key \"level\" is not a whole number that fits in 32 bits"},
        BrokenFile{"IntTooBig", R"({"ints": {"level": 2147483648}})",
                   "\"ints\" key \"level\" is not a whole number that fits in 32 bits"},
        BrokenFile{"IntWithFraction", R"({"ints": {"level": 1.5}})",
                   "\"ints\" key \"level\" is not a whole number that fits in 32 bits"},
        BrokenFile{"FloatTooBig", R"({"floats": {"volume": 1e39}})",
                   "\"floats\" key \"volume\" is not a finite number"},
        BrokenFile{"FloatAsNull", R"({"floats": {"volume": null}})",
                   "\"floats\" key \"volume\" is not a finite number"},
        BrokenFile{"StringAsNumber", R"({"strings": {"language": 1}})",
                   "\"strings\" key \"language\" is not a string"},
        BrokenFile{"KeyInTwoSections", R"({"ints": {"level": 1}, "strings": {"level": "x"}})",
                   "key \"level\" is in both \"ints\" and \"strings\""},
        BrokenFile{"NewerFormat", R"({"format": 2, "ints": {}})",
                   "\"format\" is 2, but this build reads format 1"},
        BrokenFile{"NumberTooLargeForADouble", R"({"floats": {"volume": 1e400}})",
                   "it is not valid JSON (a number is too large)"},
        BrokenFile{"NestedTooDeep", R"({"strings": )" + std::string(20, '[') + std::string(20, ']') + "}",
                   "it is nested deeper than 16 arrays and objects (at byte 27)"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
