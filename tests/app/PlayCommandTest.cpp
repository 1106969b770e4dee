#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/app/SimRun.h"

// `quorvane` with no command plays in a window from the title screen; `--level FILE` starts on the
// game scene and a level at once, the way the simulator starts them. Run with SDL's dummy video
// and audio drivers, for a few frames.

namespace {

namespace fs = std::filesystem;

using Result = simrun::Logged;

Result Play(const std::vector<std::string>& args) {
    return simrun::RunWithLog("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", args);
}

fs::path Scratch(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("quorvane-play-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Until the player presses, the title screen is all there is: no level, and nothing to warn about.
TEST(PlayCommandTest, TheGameStartsOnTheTitleScreen) {
    fs::path data = Scratch("title");
    Result r = Play({"--quit-after", "30", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log.find("Preparing scene"), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("warning: "), std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("error: "), std::string::npos) << r.log;
    fs::remove_all(data);
}

// The sound device opens once the title is on screen; where none opens the game plays on
// silently and says so once.
TEST(PlayCommandTest, WithoutASoundDeviceTheGamePlaysOnSilently) {
    fs::path data = Scratch("silent");
    Result r = simrun::RunWithLog("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver",
                                  {"--quit-after", "30", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.log;
    const size_t first = r.log.find("audio: no sound device");
    ASSERT_NE(first, std::string::npos) << r.log;
    EXPECT_EQ(r.log.find("audio: no sound device", first + 1), std::string::npos) << r.log;
    fs::remove_all(data);
}

// A start as short as one frame keeps the title's label for the next, which takes it as it is
// and has nothing to write.
TEST(PlayCommandTest, AOneFrameStartKeepsTheTitlesLabelForTheNext) {
    fs::path data = Scratch("kept");
    const fs::path kept = data / "text-pictures.bin";
    ASSERT_EQ(Play({"--quit-after", "1", "--data-dir", data.string()}).status, 0);
    ASSERT_TRUE(fs::is_regular_file(kept)) << "the label is kept when play ends";
    const auto written = fs::last_write_time(kept);
    Result r = Play({"--quit-after", "1", "--data-dir", data.string()});
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.log, "");
    EXPECT_EQ(fs::last_write_time(kept), written) << "the second start took the label it kept";
    fs::remove_all(data);
}

TEST(PlayCommandTest, ALevelFileStartsAtOnceBesideTheGameScene) {
    fs::path data = Scratch("data");
    fs::path mine = Scratch("levels");
    std::ofstream(mine / "MINE0.json") << R"({"format": 1, "scene": "MINE0", "settings": {"levelName": "1", "towers": [0]},
        "resources": [". . . . .", ". . . . .", ". . E . .", ". . . . ."],
        "pieces": [{"kind": "house", "at": [3, 1], "needs": [1]}]})";
    struct Case {
        std::vector<std::string> args;
        const char* level;
    };
    const Case cases[] = {
        {{"--level", (mine / "MINE0.json").string()}, "MINE0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const char* a : {"--quit-after", "30", "--data-dir"}) args.emplace_back(a);
        args.push_back(data.string());
        Result r = Play(args);
        SCOPED_TRACE(c.level);
        EXPECT_EQ(r.status, 0) << r.log;
        // The game scene is opened first, then the level beside it, and its tray is brought in.
        size_t game = r.log.find("Preparing scene 'game'");
        size_t level = r.log.find(std::string("Preparing scene '") + c.level + "'");
        EXPECT_NE(game, std::string::npos) << r.log;
        ASSERT_NE(level, std::string::npos) << r.log;
        EXPECT_LT(game, level);
        EXPECT_NE(r.log.find("NextTower True", level), std::string::npos) << r.log;
    }
    fs::remove_all(data);
    fs::remove_all(mine);
}

TEST(PlayCommandTest, ALevelAndASceneTogetherOrARefusedLevelFileAreBadArguments) {
    fs::path mine = Scratch("bad");
    std::ofstream(mine / "broken.json") << R"({"format": 1, "scene": "B", "settings": {}, "resources": [". . . . ."]})";
    EXPECT_EQ(Play({"--level", (mine / "broken.json").string(), "--quit-after", "5"}).status, 2);
    EXPECT_EQ(Play({"--level", (mine / "broken.json").string(), "--scene", "demo"}).status, 2);
    fs::remove_all(mine);
}

// A start reads the sprites, sounds, music, translations and the catalogue on workers while it
// makes the window: a broken or missing one still fails the start, named in the log.
TEST(PlayCommandTest, ABrokenFileReadBesideTheWindowFailsTheStartAndIsNamed) {
    struct Case {
        const char* file; // under the assets folder: written with `text`, or removed
        const char* text;
        bool remove;
        const char* logged;
    } cases[] = {
        {"sprites/crystals.px", "sprite broken\nsize 2 2\nframe\nAA\n", false, "crystals.px:"},
        {"sprites", "", true, "no such sprite folder"},
        {"catalogue.json", "{ not a catalogue", false, "catalogue.json"},
        {"sounds/btnClick.json", "{ not a sound", false, "btnClick.json"},
        {"i18n/de.json", "{ not a translation", false, "de.json"},
    };
    fs::path data = Scratch("broken-data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path assets = Scratch("broken-assets");
        fs::copy(QUORVANE_ASSETS, assets, fs::copy_options::recursive);
        if (c.remove) fs::remove_all(assets / c.file);
        else std::ofstream(assets / c.file, std::ios::trunc) << c.text;
        Result r = Play({"--assets", assets.string(), "--data-dir", data.string(), "--quit-after", "5"});
        EXPECT_EQ(r.status, 2) << r.log;
        EXPECT_NE(r.log.find(c.logged), std::string::npos) << r.log;
        fs::remove_all(assets);
    }
    fs::remove_all(data);
}

// The command line as a user meets it before any window opens.
Result RunQuorvane(const std::string& environment, const std::vector<std::string>& args) {
    return simrun::RunWithLog(environment, args);
}

TEST(PlayCommandTest, WithNoDisplayTheGameSaysSoAndFails) {
    // No X11, no Wayland, and no driver asked for by name: SDL has nowhere to show a window.
    Result r = RunQuorvane("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy", {"--quit-after", "5"});
    EXPECT_EQ(r.status, 1) << r.log;
    EXPECT_NE(r.log.find("no display"), std::string::npos) << r.log;
}

TEST(PlayCommandTest, VersionAndADataFolderThatIsAFile) {
    Result version = RunQuorvane("", {"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.log.rfind("quorvane ", 0), 0u) << version.log;
    EXPECT_NE(version.log.find_first_of("0123456789"), std::string::npos) << version.log;

    fs::path dir = Scratch("file");
    std::ofstream(dir / "progress") << "not a folder";
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--data-dir", (dir / "progress").string(), "--quit-after", "5"},
          std::vector<std::string>{"--quit-after", "5", "--quit-after", "6"}}) {
        Result r = Play(args);
        EXPECT_EQ(r.status, 2) << r.log;
        EXPECT_EQ(r.log.find("Preparing scene"), std::string::npos) << "nothing is opened\n" << r.log;
    }
    fs::remove_all(dir);
}

} // namespace
