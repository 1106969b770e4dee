#include <string>

#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/controls/ControlsPanel.h"
#include "tests/game/levelselect/LevelSelectFixture.h"
#include "tests/support/ImageCompare.h"

// The options window of the real menus in the scripts that need their own fonts and shaping:
// Arabic joined and right to left, Hindi's conjuncts, Japanese kana and kanji.

namespace {

// Channels further apart than this count as different: font builds move text edges a little.
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferentShare = 0.01;

class OptionsImageTest : public LevelSelectTest {
protected:
    // The real menus drawn offscreen at 1280 × 720, the options window open on level 4.
    bool OpenOptionsOffscreen() {
        auto backend = qv::OffscreenBackend::Create(1280, 720);
        if (!backend) return false;
        engine->System<qv::RenderSystem>().SetBackend(std::move(backend));
        MakeStore(Record(5));
        gm->currentLvl = 4;
        MakeMenus();
        menu->ShowOptions();
        runner->RunFor(0.4);
        return true;
    }

    void ExpectLooksLike(const std::string& image) {
        auto& render = engine->System<qv::RenderSystem>();
        render.RenderFrame();
        qv::test::ExpectLikeStoredImage(render.backend()->ReadPixels(), image + ".png",
                                        qv::test::ImageTolerance::AtMostShare(kMaxDifferentShare, kChannelTolerance));
    }
};

TEST_F(OptionsImageTest, OptionsInScriptsOfTheirOwn) {
    struct Case {
        int32_t language;
        const char* image;
    };
    const Case cases[] = {{8, "options_arabic"}, {9, "options_hindi"}, {12, "options_japanese"}};
    ASSERT_TRUE(OpenOptionsOffscreen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        menu->ClickLanguage(c.language);
        runner->RunFor(0.1);
        ExpectLooksLike(c.image);
    }
}

// The controls panel opened from the same window: each operation's name in the language (right
// aligned in Arabic), the keys and buttons in their own names.
TEST_F(OptionsImageTest, ControlsPanelInScriptsOfTheirOwn) {
    struct Case {
        int32_t language;
        const char* image;
    };
    const Case cases[] = {{0, "controls_english"}, {8, "controls_arabic"}, {9, "controls_hindi"}};
    ASSERT_TRUE(OpenOptionsOffscreen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        menu->ClickLanguage(c.language);
        ControlsPanel* controls = ControlsPanel::instance.value().get();
        ASSERT_NE(controls, nullptr);
        controls->Open();
        controls->Pick(ControlBindings::Operation::Back);
        runner->RunFor(0.1);
        ExpectLooksLike(c.image);
        controls->Close();
    }
}

} // namespace
