#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/GameContent.h"
#include "tests/support/QuietEngine.h"
#include "tests/support/TempFolder.h"

// A start reads its sound effects, music and translations on workers beside the sprites: a
// broken file of any of them is still named in the log, and the start still says it failed.

namespace {

namespace fs = std::filesystem;

bool Logged(const qv::CaptureSink& log, const std::string& part) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const auto& line) { return line.text.find(part) != std::string::npos; });
}

TEST(GameContent, ABrokenFileOfWhatIsReadOnAWorkerIsNamedAndFailsTheStart) {
    struct Case {
        const char* file; // under the assets folder
        const char* named;
    } cases[] = {
        {"sounds/btnClick.json", "btnClick.json"},
        {"music/firstLight.track", "firstLight.track"},
        {"i18n/de.json", "de.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        qv::test::TempFolder assets("qv-assets");
        fs::copy(QUORVANE_ASSETS, assets.path(), fs::copy_options::recursive);
        std::ofstream(assets / c.file, std::ios::trunc) << "{ this is not what the file should hold";
        auto engine = qv::test::MakeQuietEngine();
        qv::CaptureSink* log = qv::test::CaptureLog(*engine);
        EXPECT_FALSE(GameContent::Prepare(*engine, assets.path(), qv::AudioOutput::Silent));
        EXPECT_TRUE(Logged(*log, c.named)) << "the log does not name " << c.named;
    }
    // The shipped content is whole: a start from it says nothing.
    auto engine = qv::test::MakeQuietEngine();
    qv::CaptureSink* log = qv::test::CaptureLog(*engine);
    EXPECT_TRUE(GameContent::Prepare(*engine, QUORVANE_ASSETS, qv::AudioOutput::Silent));
    EXPECT_TRUE(log->lines.empty()) << log->lines.front().text;
}

} // namespace
