#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/render/PngFile.h"
#include "tests/app/SimRun.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TempFolder.h"

// The text libraries are opened while the game runs. One that cannot be opened (here a broken
// file of its name found first through LD_LIBRARY_PATH, as a damaged install would leave) is
// said in one error line naming it, the text is drawn as nothing and the game goes on.

namespace {

namespace fs = std::filesystem;

using Result = simrun::Logged;

// Runs the game with `libraries` searched first for shared libraries (none: as installed).
Result RunGame(const std::string& libraries, const std::vector<std::string>& args) {
    std::string environment = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy";
    if (!libraries.empty()) environment += " LD_LIBRARY_PATH=" + simrun::Quote(libraries);
    return simrun::RunWithLog(environment, args);
}

std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> errors;
    size_t at = 0;
    while ((at = log.find("error: ", at)) != std::string::npos) {
        size_t end = log.find('\n', at);
        errors.push_back(log.substr(at, end - at));
        at = end;
    }
    return errors;
}

const char* const kLibraries[] = {"libSDL2_ttf-2.0.so.0", "libfontconfig.so.1", "libfribidi.so.0"};

// A folder holding a broken file named as `library`, removed at the end.
struct BrokenLibrary {
    BrokenLibrary(const qv::test::TempFolder& folder, const std::string& library) : path(folder / "broken") {
        fs::create_directories(path);
        std::ofstream(path + "/" + library) << "not a library\n";
    }
    ~BrokenLibrary() { fs::remove_all(path); }
    std::string path;
};

void ExpectOneErrorNaming(const Result& r, const std::string& library, const std::string& folder) {
    std::vector<std::string> errors = ErrorLines(r.log);
    ASSERT_FALSE(errors.empty()) << r.log;
    EXPECT_EQ(errors[0].rfind("error: text: cannot open " + library + ": " + folder + "/" + library + ": ", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors.size(), 1u) << r.log;
}

// The title's picture without a text library is the title without its label.
TEST(MissingTextLibraryTest, EachLibraryMissingIsNamedOnceAndTheTitleIsDrawnWithoutItsLabel) {
    qv::test::TempFolder folder("quorvane-textlibs");
    ASSERT_FALSE(folder.path().empty());
    auto titleShot = [&](const std::string& png) {
        return std::vector<std::string>{"screenshot", "--scene", "TITLE", "--frames", "1", "--out", png};
    };
    Result normal = RunGame("", titleShot(folder / "normal.png"));
    ASSERT_EQ(normal.status, 0) << normal.log;
    ASSERT_TRUE(ErrorLines(normal.log).empty()) << normal.log;
    const qv::Image withText = qv::PngFile::Load(folder / "normal.png");
    ASSERT_GT(withText.width, 0);

    for (const std::string library : kLibraries) {
        SCOPED_TRACE(library);
        BrokenLibrary broken(folder, library);
        Result r = RunGame(broken.path, titleShot(folder / "shot.png"));
        EXPECT_EQ(r.status, 0) << r.log;
        ExpectOneErrorNaming(r, library, broken.path);
        const qv::Image withoutText = qv::PngFile::Load(folder / "shot.png");
        ASSERT_EQ(withoutText.width, withText.width);
        ASSERT_EQ(withoutText.height, withText.height);
        size_t differing = qv::test::DifferingPixels(withText, withoutText, 0);
        EXPECT_GT(differing, 0u) << "the label is not drawn";
        EXPECT_LT(differing, withText.rgba.size() / 4 / 50) << "everything but the label is";
    }
}

// Play with the font lookups kept by an earlier run: the title's label then needs no fontconfig,
// only SDL_ttf's fonts, and the game plays on whichever library is missing.
TEST(MissingTextLibraryTest, PlayGoesOnWithAnyLibraryMissing) {
    qv::test::TempFolder folder("quorvane-textlibs-play");
    ASSERT_FALSE(folder.path().empty());
    const std::vector<std::string> play = {"play", "--quit-after", "30", "--data-dir", folder.path()};
    Result normal = RunGame("", play);
    ASSERT_EQ(normal.status, 0) << normal.log;
    ASSERT_TRUE(fs::exists(folder / "font-lookups.txt"));
    for (const std::string library : kLibraries) {
        SCOPED_TRACE(library);
        BrokenLibrary broken(folder, library);
        Result r = RunGame(broken.path, play);
        EXPECT_EQ(r.status, 0) << r.log;
        ExpectOneErrorNaming(r, library, broken.path);
    }
}

// A label drawn as nothing because a library is missing is not kept with the labels of the
// start: the next start, under the same library path, tries again and says again what is missing.
TEST(MissingTextLibraryTest, ALabelDrawnWithoutItsLibrariesIsNotKept) {
    qv::test::TempFolder folder("quorvane-textlibs-kept");
    ASSERT_FALSE(folder.path().empty());
    const std::string data = folder / "data";
    fs::create_directories(data);
    const std::vector<std::string> shot = {"screenshot", "--scene", "TITLE", "--frames", "1",
                                           "--out", folder / "shot.png", "--data-dir", data};
    // A normal start first keeps the font lookups, so the faces are known without fontconfig.
    ASSERT_EQ(RunGame("", shot).status, 0);
    ASSERT_TRUE(fs::exists(data + "/font-lookups.txt"));
    for (const std::string library : kLibraries) {
        SCOPED_TRACE(library);
        BrokenLibrary broken(folder, library);
        for (int start = 0; start < 2; ++start) {
            Result r = RunGame(broken.path, shot);
            EXPECT_EQ(r.status, 0) << r.log;
            ExpectOneErrorNaming(r, library, broken.path);
        }
    }
}

} // namespace
