#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/SpriteBake.h"
#include "tests/app/SimRun.h"

// `cmake --install` into a fresh prefix gives a game that runs from any folder on its own copy
// of the assets, with a desktop entry and an icon.

namespace {

using namespace simrun;

// Runs a shell command in `folder`, its errors dropped; its exit status.
int RunIn(const fs::path& folder, const std::string& command) {
    const int raw = std::system(("cd " + Quote(folder.string()) + " && (" + command + ") 2>/dev/null").c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(InstallTest, TheInstalledGamePlaysALevelFromAnotherFolderOnItsOwnAssets) {
    const fs::path prefix = Scratch("install-prefix");
    const fs::path elsewhere = Scratch("install-elsewhere");
    ASSERT_EQ(RunIn(elsewhere, "cmake --install " + Quote(QUORVANE_BUILD_DIR) + " --prefix " + Quote(prefix.string()) +
                                   " >/dev/null"),
              0);

    const fs::path game = prefix / "bin" / "quorvane";
    const fs::path assets = prefix / "share" / "quorvane" / "assets";
    ASSERT_TRUE(fs::is_regular_file(game));
    EXPECT_TRUE(fs::is_regular_file(assets / "catalogue.json"));
    EXPECT_TRUE(fs::is_regular_file(assets / "scenes" / "TITLE.json"));
    qv::PackedAtlas sprites;
    EXPECT_TRUE(qv::SpriteBake::Read((assets / "sprites" / "sprites.baked").string(), (assets / "sprites").string(), sprites))
        << "the installed game has a bake of its installed sprites";
    EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "icons" / "hicolor" / "64x64" / "apps" / "quorvane.png"));
    std::ifstream entry(prefix / "share" / "applications" / "quorvane.desktop");
    const std::string desktop((std::istreambuf_iterator<char>(entry)), {});
    EXPECT_NE(desktop.find("Exec=quorvane"), std::string::npos);
    EXPECT_NE(desktop.find("Icon=quorvane"), std::string::npos);

    // A level that only the installed assets hold: found, so the installed copy is the one read.
    fs::copy_file(assets / "levels" / "LVL0.json", assets / "levels" / "INSTALLED0.json");
    {
        std::ifstream in(assets / "levels" / "INSTALLED0.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::string from = "\"scene\": \"LVL0\"";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << "LVL0.json names its scene differently";
        text.replace(at, from.size(), "\"scene\": \"INSTALLED0\"");
        std::ofstream(assets / "levels" / "INSTALLED0.json") << text;
    }
    const fs::path out = elsewhere / "state.json";
    ASSERT_EQ(RunIn(elsewhere, Quote(game.string()) + " sim --scene INSTALLED0 --actions 'place 2 1' > " +
                                   Quote(out.string())),
              0);
    std::ifstream state(out);
    const Json json = Json::parse(state, nullptr, false);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["scene"], "INSTALLED0");
    EXPECT_EQ(json["won"], true) << "LVL0's solution wins its installed copy";
    fs::remove_all(prefix);
    fs::remove_all(elsewhere);
}

} // namespace
