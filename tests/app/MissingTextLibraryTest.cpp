#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include "engine/render/PngFile.h"
#include "tests/support/ImageCompare.h"
#include "tests/support/TempFolder.h"

// The text libraries are opened while the game runs. One that cannot be opened (here a broken
// file of its name found first through LD_LIBRARY_PATH, as a damaged install would leave) is
// said in one error line naming it, the text is drawn as nothing and the game goes on.

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string log; // standard output and error together
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the game with `libraries` searched first for shared libraries (none: as installed).
Result RunGame(const std::string& libraries, const std::vector<std::string>& args) {
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ";
    if (!libraries.empty()) command += "LD_LIBRARY_PATH=" + Quote(libraries) + " ";
    command += Quote(QUORVANE_BINARY);
    for (const auto& a : args) command += " " + Quote(a);
    command += " 2>&1";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.log.append(buffer, n);
    int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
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

} // namespace
