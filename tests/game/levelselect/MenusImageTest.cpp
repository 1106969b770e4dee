#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/game/levelselect/LevelSelectFixture.h"
#include "tests/support/ImageCompare.h"

namespace {

// Channels further apart than this count as different: font builds move text edges a little.
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferentShare = 0.01;

class MenusImageTest : public LevelSelectTest {
protected:
    // Draws the frame and compares it with tests/data/images/NAME.png;
    // QUORVANE_UPDATE_IMAGES=1 writes the stored image anew (look at it before committing it).
    void ExpectImage(const std::string& name) {
        auto& render = engine->System<qv::RenderSystem>();
        render.RenderFrame();
        qv::Image actual = render.backend()->ReadPixels();
        qv::test::ExpectLikeStoredImage(actual, name + ".png",
                                        qv::test::ImageTolerance::AtMostShare(kMaxDifferentShare, kChannelTolerance));
    }

    void UseOffscreen() {
        auto backend = qv::OffscreenBackend::Create(1280, 720);
        ASSERT_NE(backend, nullptr);
        engine->System<qv::RenderSystem>().SetBackend(std::move(backend));
    }
};

// Page 1 of the level select: levels 19 to 36, open up to 26, the current level 23 (number 22),
// a warp level (19, number 20) and a strawberry level (20, number 21, taken); the winter tab
// still closed; the side menu open.
TEST_F(MenusImageTest, LevelSelectPage) {
    UseOffscreen();
    PlayerData data = Record(25, {1, 5, 20}, {2});
    data.warpSwitchesUnlocked = true;
    MakeStore(data);
    gm->currentLvl = 22;
    GameManager::levelSelectPage = 1;
    MakeMenus();
    OpenLevels();
    menu->ShowMenu();
    runner->RunFor(0.3);
    ExpectImage("level_select");
}

// The last page with the finale buttons (strawberries all found, warps not) and the options
// window with Deutsch chosen.
TEST_F(MenusImageTest, LastPageAndOptions) {
    UseOffscreen();
    MakeStore(Record(77, {1, 5, 20, 74}, {2}));
    gm->currentLvl = 77;
    GameManager::levelSelectPage = 4;
    MakeMenus();
    OpenLevels();
    menu->ShowOptions();
    runner->RunFor(0.4);
    menu->ClickLanguage(3);
    ExpectImage("menus_options");
}

} // namespace
