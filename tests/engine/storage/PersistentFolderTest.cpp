/*
 * Checks the folder that holds an application's saved files: which names it accepts, when it
 * creates itself, and how it reads, deletes, moves aside and cleans up files. Operations take a
 * bare file name, which is checked before the disk is touched and then joined to the root. Most
 * tests work in a temporary folder and compare its listing afterwards, so stray files show up as
 * well as missing ones. Failures come back as a false result with an error text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/storage/PersistentFolder.h"
#include "tests/support/TempFolder.h"

using namespace qv;
using qv::test::TempFolder;

namespace {

// A name that must be refused, with the exact reason IsSafeFileName gives.
struct UnsafeName {
    std::string name;
    std::string reason;
};

// Printing through GoogleTest quotes the name and escapes its special characters, which keeps the
// empty name and the one with a NUL readable in test output.
void PrintTo(const UnsafeName& unsafe, std::ostream* out) { *out << ::testing::PrintToString(unsafe.name); }

class UnsafeFileNameTest : public ::testing::TestWithParam<UnsafeName> {};

// Runs one bad name through the name check and then through writing, testing for existence,
// reading and deleting.
TEST_P(UnsafeFileNameTest, IsRefusedByEveryOperation) {
    TempFolder temp;
    PersistentFolder folder(temp / "data");
    const UnsafeName& unsafe = GetParam();
    std::string reason;
    EXPECT_FALSE(PersistentFolder::IsSafeFileName(unsafe.name, reason));
    EXPECT_EQ(reason, unsafe.reason);

    std::string error;
    EXPECT_FALSE(folder.WriteText(unsafe.name, "x", error));
    EXPECT_NE(error.find("is refused"), std::string::npos) << error;
    // Exists has no error text to fill, so a refused name simply counts as not there.
    EXPECT_FALSE(folder.Exists(unsafe.name));
    std::string text;
    EXPECT_FALSE(folder.ReadText(unsafe.name, text, error));
    // Deleting a missing file succeeds, as a later test shows, so false here comes from the
    // refused name.
    EXPECT_FALSE(folder.Delete(unsafe.name, error));
    // Nothing was written anywhere, not even the folder itself.
    EXPECT_FALSE(std::filesystem::exists(temp / "data"));
    EXPECT_TRUE(temp.FileNames().empty());
}

// The reasons also fix the order of the checks: "../escape.json" holds both a separator and "..",
// and must report the separator. A lone dot shares the reason of the empty name. The NUL case
// passes its length of 10 explicitly, because the string would otherwise end after "save".
INSTANTIATE_TEST_SUITE_P(
    Names, UnsafeFileNameTest,
    ::testing::Values(UnsafeName{"", "it is empty"}, UnsafeName{".", "it is empty"},
                      UnsafeName{"..", "it holds \"..\""},
                      UnsafeName{"save..json", "it holds \"..\""},
                      UnsafeName{"/etc/passwd", "it holds a path separator"},
                      UnsafeName{"../escape.json", "it holds a path separator"},
                      UnsafeName{"sub/file.json", "it holds a path separator"},
                      UnsafeName{"sub\\file.json", "it holds a path separator"},
                      UnsafeName{std::string("save\0.json", 10), "it holds a NUL character"}));

TEST(PersistentFolderTest, SafeNamesStayInsideTheFolder) {
    // The root ends in a slash, and the joined path must not double it. PathOf only builds the
    // path, so this folder needn't exist.
    PersistentFolder folder("/data/quorvane/");
    std::string path, error;
    ASSERT_TRUE(folder.PathOf("progress.bin", path, error)) << error;
    EXPECT_EQ(path, "/data/quorvane/progress.bin");
    // A leading dot is allowed; just the lone dot and two dots in a row are refused.
    ASSERT_TRUE(folder.PathOf(".hidden", path, error)) << error;
    EXPECT_EQ(path, "/data/quorvane/.hidden");
}

TEST(PersistentFolderTest, FirstWriteMakesTheFolderWithItsParents) {
    TempFolder temp;
    PersistentFolder folder(temp / "a/b/quorvane");
    std::string error;
    // Asking about a file before the folder exists is a plain no, not a failure.
    EXPECT_FALSE(folder.Exists("progress.bin"));
    // The write creates the missing folders a, b and quorvane before it puts the file there.
    ASSERT_TRUE(folder.WriteText("progress.bin", "one", error)) << error;
    EXPECT_TRUE(folder.Exists("progress.bin"));
    EXPECT_EQ(TempFolder::ReadText(temp / "a/b/quorvane/progress.bin"), "one");

    // The second write finds both folder and file in place and must replace the content.
    ASSERT_TRUE(folder.WriteText("progress.bin", "two", error)) << error;
    std::string text;
    ASSERT_TRUE(folder.ReadText("progress.bin", text, error)) << error;
    EXPECT_EQ(text, "two");
    // No temporary file is left next to it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp / "a/b/quorvane"),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(PersistentFolderTest, DeleteRemovesTheFileAndAcceptsAMissingOne) {
    TempFolder temp;
    PersistentFolder folder(temp.path());
    std::string error;
    ASSERT_TRUE(folder.WriteText("old.bin", "x", error)) << error;
    EXPECT_TRUE(folder.Delete("old.bin", error)) << error;
    EXPECT_FALSE(folder.Exists("old.bin"));
    // The file is already gone, and the call still succeeds, so callers needn't test for it first.
    EXPECT_TRUE(folder.Delete("old.bin", error)) << error;
}

TEST(PersistentFolderTest, ReadingAMissingFileSaysWhich) {
    TempFolder temp;
    PersistentFolder folder(temp.path());
    std::string text, error;
    EXPECT_FALSE(folder.ReadText("none.json", text, error));
    EXPECT_NE(error.find(temp / "none.json"), std::string::npos) << error;
}

TEST(PersistentFolderTest, AFileInTheWayOfTheFolderIsReported) {
    TempFolder temp;
    // A plain file takes the path where the folder should go, so the folder can't be created and
    // the write must say so.
    TempFolder::WriteText(temp / "blocked", "a file, not a folder");
    PersistentFolder folder(temp / "blocked");
    std::string error;
    EXPECT_FALSE(folder.WriteText("settings.json", "{}", error));
    EXPECT_NE(error.find("couldn't make the folder"), std::string::npos) << error;
}

TEST(PersistentFolderTest, WithoutAFolderNothingIsWritten) {
    PersistentFolder folder("");
    std::string error;
    // Writing needs a root; when none is set the call fails with this exact message.
    EXPECT_FALSE(folder.WriteText("settings.json", "{}", error));
    EXPECT_EQ(error, "no persistent folder is set");
}

// The first free name is the plain .broken suffix, and later ones count up from -2, so broken
// files kept earlier are not overwritten.
TEST(PersistentFolderTest, MoveAsidePicksAFreeName) {
    TempFolder temp;
    PersistentFolder folder(temp.path());
    std::string aside, error;
    for (const char* text : {"first", "second", "third"}) {
        // Each round writes the file anew because MoveAside has renamed the last one away.
        ASSERT_TRUE(folder.WriteText("settings.json", text, error)) << error;
        ASSERT_TRUE(folder.MoveAside("settings.json", aside, error)) << error;
    }
    // The name handed back is the bare file name without the folder, here the one from the third
    // round.
    EXPECT_EQ(aside, "settings.json.broken-3");
    EXPECT_EQ(temp.FileNames(), (std::vector<std::string>{"settings.json.broken",
                                                          "settings.json.broken-2",
                                                          "settings.json.broken-3"}));
    EXPECT_EQ(TempFolder::ReadText(temp / "settings.json.broken"), "first");
}

TEST(PersistentFolderTest, LeftoverTemporariesOfOneFileAreRemovedAndNothingElse) {
    TempFolder temp;
    PersistentFolder folder(temp.path());
    // Starting at -1 shows that the call sets the count itself, even when there is nothing to
    // remove.
    int removed = -1;
    std::string error;
    EXPECT_TRUE(folder.RemoveLeftoverTemporaries("save.dat", removed, error)) << "no folder yet: " << error;
    EXPECT_EQ(removed, 0);

    // Temporaries are named with a dot, the target's name, .tmp- and a suffix. Two of these belong
    // to save.dat. The others are near misses: another target, a longer target name, or text
    // before the leading dot.
    for (const char* name : {"save.dat", ".save.dat.tmp-a1B2c3", ".save.dat.tmp-zzzzzz", "save.dat.broken",
                             ".settings.json.tmp-a1B2c3", ".save.dat2.tmp-a1B2c3", "x.save.dat.tmp-a1B2c3"})
        TempFolder::WriteText(temp / name, name);
    ASSERT_TRUE(folder.RemoveLeftoverTemporaries("save.dat", removed, error)) << error;
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(temp.FileNames(), (std::vector<std::string>{".save.dat2.tmp-a1B2c3", ".settings.json.tmp-a1B2c3",
                                                          "save.dat", "save.dat.broken", "x.save.dat.tmp-a1B2c3"}));
    EXPECT_EQ(TempFolder::ReadText(temp / "save.dat"), "save.dat");
    // The name check applies to cleaning up too, so a path leading out of the folder is refused.
    EXPECT_FALSE(folder.RemoveLeftoverTemporaries("../save.dat", removed, error));
}

TEST(PersistentFolderTest, AFileOverTheReadLimitIsRefusedUnread) {
    TempFolder temp;
    PersistentFolder folder(temp.path());
    TempFolder::WriteText(temp / "ten.bin", std::string(10, 'x'));
    struct Case {
        size_t limit;
        bool read;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and fail one of 9. Zero means no bytes
    // are allowed, not that there is no limit.
    for (Case c : {Case{10, true}, Case{9, false}, Case{0, false}}) {
        SCOPED_TRACE(c.limit);
        // The three bytes already there must be replaced; appending would give 13 instead of 10.
        std::vector<uint8_t> bytes{1, 2, 3};
        std::string error;
        EXPECT_EQ(folder.Read("ten.bin", bytes, error, c.limit), c.read);
        if (c.read) {
            EXPECT_EQ(bytes.size(), 10u);
        } else {
            EXPECT_EQ(error, "'" + (temp / "ten.bin") + "' is larger than the " + std::to_string(c.limit) +
                                 " bytes allowed");
        }
    }
}

TEST(PersistentFolderTest, DefaultsToTheApplicationsFolder) {
    Engine engine{EngineOptions{.logToStderr = false, .readEnvironment = false}};
    // The path has to be set before the folder is constructed, since the default constructor takes
    // its root from the engine's application settings.
    engine.application.persistentDataPath = "/somewhere/given/by/data-dir";
    EXPECT_EQ(PersistentFolder().root(), "/somewhere/given/by/data-dir");
}

} // namespace
