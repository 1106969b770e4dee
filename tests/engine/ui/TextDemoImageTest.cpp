#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PngFile.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/OffscreenBackend.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiContent.h"

namespace qv {
namespace {

// Pixels whose channels differ by more than this count as different; anti-aliasing and
// hinting may move edges a little between font builds.
constexpr int kChannelTolerance = 48;
constexpr double kMaxDifferentShare = 0.01;

double DifferentShare(const Image& a, const Image& b) {
    size_t different = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > kChannelTolerance) {
                ++different;
                break;
            }
        }
    }
    return static_cast<double>(different) / static_cast<double>(a.rgba.size() / 4);
}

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
    std::string out = (std::filesystem::temp_directory_path() / "text_demo_actual.png").string();
    ASSERT_TRUE(test::SavePng(actual, out));

    std::string reference = std::string(QUORVANE_TEST_DATA) + "/images/text_demo.png";
    if (std::getenv("QUORVANE_UPDATE_IMAGES")) {
        ASSERT_TRUE(test::SavePng(actual, reference));
    }
    Image expected;
    ASSERT_TRUE(test::LoadPng(reference, expected)) << "no stored image at " << reference;
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    EXPECT_LE(DifferentShare(expected, actual), kMaxDifferentShare) << "this run's image: " << out;
}

} // namespace
} // namespace qv
