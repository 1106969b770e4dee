/*
 * Runs the built game's `screenshot` command through the shell, without a real display or sound
 * device, and judges it by its exit status and by the files it leaves. Each test works in a
 * temporary folder named with the process id and removes it at the end. Pictures are compared byte
 * for byte as files, never decoded, so a test can say that two differ or are the same, but not
 * where. Refused arguments must give status 2 and leave no picture behind.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// `quorvane screenshot --with-game`: a level as it is played, beside the game scene.

namespace {

namespace fs = std::filesystem;

// Inside single quotes the shell takes every character as it is except the single quote itself, so
// each one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// `environment`: more variables for the run ("NAME=value ").
int Screenshot(const std::vector<std::string>& args, const std::string& environment = "") {
    // `environment` goes in unquoted so that the shell reads it as assignments. It must end with a
    // space, or it would run into the path of the game, and a caller quotes any value that needs
    // it.
    std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + environment + Quote(QUORVANE_BINARY) + " screenshot";
    for (const auto& a : args) command += " " + Quote(a);
    command += " >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    // std::system gives a wait status, not an exit code. A shell that did not exit normally gives
    // -1, which matches neither the 0 nor the 2 the tests expect.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A file that cannot be opened reads as an empty string, so two missing pictures would compare
// equal. The tests therefore also check that a picture they compare is not empty.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ScreenshotCommandTest, WithTheGameTheLevelIsDrawnWithTheTrayAndNeedsALevelFile) {
    fs::path dir = fs::temp_directory_path() / ("quorvane-shot-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string level = std::string(QUORVANE_ASSETS) + "/levels/LVL0.json";
    // The option is refused without a level, and also when it is given a value, even with a level
    // beside it.
    EXPECT_EQ(Screenshot({"--with-game", "--out", (dir / "none.png").string()}), 2);
    EXPECT_EQ(Screenshot({"--with-game=yes", "--level", level, "--out", (dir / "none.png").string()}), 2);
    EXPECT_FALSE(fs::exists(dir / "none.png"));

    ASSERT_EQ(Screenshot({"--level", level, "--out", (dir / "board.png").string()}), 0);
    ASSERT_EQ(Screenshot({"--level", level, "--with-game", "--frames", "240", "--out", (dir / "game.png").string()}), 0);
    std::string board = Bytes(dir / "board.png"), game = Bytes(dir / "game.png");
    EXPECT_FALSE(game.empty());
    EXPECT_NE(board, game) << "the game scene draws the tray and the ground around the board";
    fs::remove_all(dir);
}

TEST(ScreenshotCommandTest, AnUnboundedFrameCountAPictureThatIsNoPngAndARepeatedOptionAreRefused) {
    fs::path dir = fs::temp_directory_path() / ("quorvane-shot-bad-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string level = std::string(QUORVANE_ASSETS) + "/levels/LVL0.json";
    const std::string png = (dir / "shot.png").string();
    // In order: too many frames, a .jpg name, a name with no extension, and --out given twice. All
    // would write into the same folder, so one look at it after the loop covers every case.
    const std::vector<std::string> cases[] = {
        {"--level", level, "--frames", "100000000", "--out", png},
        {"--level", level, "--out", (dir / "shot.jpg").string()},
        {"--level", level, "--out", (dir / "shot").string()},
        {"--level", level, "--out", png, "--out", (dir / "other.png").string()},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(Screenshot(args), 2) << shown;
    }
    EXPECT_TRUE(fs::is_empty(dir)) << "nothing is written";
    fs::remove_all(dir);
}

TEST(ScreenshotCommandTest, ActionsArePlayedBeforeThePictureAndAreCheckedFirst) {
    fs::path dir = fs::temp_directory_path() / ("quorvane-shot-actions-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string level = std::string(QUORVANE_ASSETS) + "/levels/LVL0.json";
    // `extra` goes after the shared arguments, so the pictures of this test differ only in their
    // name and in what a case adds.
    auto shot = [&](const std::string& name, const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--level", level, "--size", "320x180", "--out", (dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Screenshot(args);
    };
    // An action the game does not know is refused even though the level and the other options are
    // good.
    EXPECT_EQ(shot("bad.png", {"--with-game", "--actions", "fly 1 2"}), 2);
    EXPECT_EQ(shot("bad.png", {"--actions", "wait 1"}), 2) << "actions need the game";
    EXPECT_FALSE(fs::exists(dir / "bad.png"));

    // The picture to compare with: the other two also wait 1 after their action, so a difference
    // comes from the click or the placement.
    ASSERT_EQ(shot("waiting.png", {"--with-game", "--actions", "wait 1"}), 0);
    ASSERT_EQ(shot("menu.png", {"--with-game", "--actions", "click MenuButton; wait 1"}), 0);
    ASSERT_EQ(shot("won.png", {"--with-game", "--actions", "place 2 1; wait 1"}), 0);
    const std::string waiting = Bytes(dir / "waiting.png");
    EXPECT_FALSE(waiting.empty());
    EXPECT_NE(waiting, Bytes(dir / "menu.png")) << "the side menu is out";
    EXPECT_NE(waiting, Bytes(dir / "won.png")) << "the tower stands on the board";
    fs::remove_all(dir);
}

// The title's label is kept in the data folder given; the next picture draws it from there and
// is the same to the byte. Without a data folder nothing is read or written in the player's.
TEST(ScreenshotCommandTest, TheTitleDrawnFromKeptLabelsIsTheSamePictureAndNoPlayersFolderIsTouched) {
    fs::path dir = fs::temp_directory_path() / ("quorvane-shot-kept-" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id could already hold kept labels, and
    // the first picture would then not be laid out afresh.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "home");
    // HOME is a folder of the test's own, so anything the game made there would show in the last
    // check.
    const std::string home = "HOME=" + Quote((dir / "home").string()) + " XDG_DATA_HOME= ";
    auto title = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene", "TITLE", "--frames", "1", "--out", (dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return Screenshot(args, home);
    };
    const fs::path kept = dir / "data" / "text-pictures.bin";
    ASSERT_EQ(title("laid-out.png", {"--data-dir", (dir / "data").string()}), 0);
    ASSERT_TRUE(fs::is_regular_file(kept)) << "the label is kept";
    // Both the bytes and the write time are noted, since a second run that wrote the same bytes
    // again would show only in the time.
    const std::string keptBytes = Bytes(kept);
    const auto keptTime = fs::last_write_time(kept);
    ASSERT_EQ(title("from-kept.png", {"--data-dir", (dir / "data").string()}), 0);
    EXPECT_FALSE(Bytes(dir / "laid-out.png").empty());
    EXPECT_EQ(Bytes(dir / "laid-out.png"), Bytes(dir / "from-kept.png"));
    EXPECT_EQ(Bytes(kept), keptBytes);
    EXPECT_EQ(fs::last_write_time(kept), keptTime) << "a start that only took kept labels writes nothing";

    // With no data folder given there is no kept label to draw from, yet the picture must match
    // the first one.
    ASSERT_EQ(title("no-folder.png", {}), 0);
    EXPECT_EQ(Bytes(dir / "laid-out.png"), Bytes(dir / "no-folder.png"));
    EXPECT_TRUE(fs::is_empty(dir / "home")) << "nothing made in the default data folder";
    fs::remove_all(dir);
}

} // namespace
