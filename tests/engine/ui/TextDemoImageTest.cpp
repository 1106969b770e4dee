#include <gtest/gtest.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContent.h"
#include "tests/support/ImageCompare.h"

namespace qv {
namespace {

// Pixels whose channels differ by more than this count as different; anti-aliasing and
// hinting may move edges a little between font builds.
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferentShare = 0.01;

class TextDemoImageTest : public ::testing::Test {
protected:
    TextDemoImageTest() : engine(Options()) {}
    static EngineOptions Options() {
        EngineOptions options;
        options.readEnvironment = false;
        return options;
    }
    Engine engine;
};

// Renders the scene that shows one label per script and compares it with the stored image.
// QUORVANE_UPDATE_IMAGES=1 writes the stored image anew (look at it before committing it).
TEST_F(TextDemoImageTest, MatchesTheStoredImage) {
    auto backend = OffscreenBackend::Create(800, 600);
    ASSERT_NE(backend, nullptr);
    RenderSystem& render = engine.System<RenderSystem>();
    render.SetBackend(std::move(backend));
    auto& registry = engine.System<ComponentRegistry>();
    RenderContent::RegisterComponents(registry);
    UiContent::RegisterComponents(registry);
    auto& library = engine.System<ContentLibrary>();
    library.SetFolders({QUORVANE_ASSETS});
    auto scene = library.FindScene("text_demo");
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(ContentLibrary::Build(*scene));
    EXPECT_EQ(GameObject::FindObjectsOfType<Text>().size(), 8u);

    render.RenderFrame();
    Image actual = render.backend()->ReadPixels();
    ASSERT_EQ(actual.width, 800);
    test::ExpectLikeStoredImage(actual, "text_demo.png",
                                test::ImageTolerance::AtMostShare(kMaxDifferentShare, kChannelTolerance));
}

} // namespace
} // namespace qv
