#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/ui/BidiParagraph.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLibraries.h"
#include "engine/ui/TextLayouter.h"
#include "engine/ui/TextRasterizer.h"

namespace qv {
namespace {

// Each test runs in a process of its own (ctest), so the process's one opening is fresh here.

TEST(TextLibraries, TheInstalledLibrariesHaveEveryFunctionTheEngineCalls) {
    TextLibraries::Opened opened = TextLibraries::Open(TextLibraries::Names{});
    EXPECT_TRUE(opened.errors.empty()) << opened.errors.front();
}

TEST(TextLibraries, ALibraryThatIsMissingOrLacksAFunctionIsNamedWithTheLoadersReason) {
    struct Case {
        TextLibraries::Names names;
        std::vector<std::string> expected; // the beginning of each error line, in order
    };
    const Case cases[] = {
        {{.fribidi = "libquorvane-no-such-bidi.so.0"},
         {"text: cannot open libquorvane-no-such-bidi.so.0: libquorvane-no-such-bidi.so.0: cannot open"}},
        {{.fontconfig = "libquorvane-no-such-fonts.so.1"},
         {"text: cannot open libquorvane-no-such-fonts.so.1: libquorvane-no-such-fonts.so.1: cannot open"}},
        // A library that opens but is not the one wanted lacks the first function asked of it.
        {{.ttf = "libfribidi.so.0"}, {"text: libfribidi.so.0 lacks TTF_Init: "}},
        {{.fribidi = "libm.so.6", .fontconfig = "libm.so.6"},
         {"text: libm.so.6 lacks fribidi_get_bidi_types: ", "text: libm.so.6 lacks FcInitLoadConfigAndFonts: "}},
    };
    for (const Case& c : cases) {
        TextLibraries::Opened opened = TextLibraries::Open(c.names);
        ASSERT_EQ(opened.errors.size(), c.expected.size()) << c.expected.front();
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(opened.errors[i].rfind(c.expected[i], 0), 0u) << opened.errors[i];
    }
}

// The worker begun at start and the first uses race: a translation's Arabic shaped on one thread
// while the main thread lays out and draws a label. Both get the same functions and the right
// results (ThreadSanitizer watches this test in scripts/tsan.sh).
TEST(TextLibraries, AFirstUseOnEachThreadWhileTheWorkerOpensThemGetsTheSameFunctions) {
    TextLibraries::BeginOpening();
    TextLibraries::BeginOpening(); // a second start does nothing more
    const FribidiFunctions* onOtherThread = nullptr;
    bool shapedRightToLeft = false;
    std::thread translations([&] {
        onOtherThread = TextLibraries::Fribidi();
        shapedRightToLeft = BidiParagraph(U"النهاية").rightToLeft();
    });
    const TextFunctions* onMainThread = TextLibraries::Functions();
    FontLibrary fonts;
    TextLayouter layouter(fonts);
    TextSettings settings;
    settings.pixelSize = 24;
    TextLayout layout = layouter.Build("CLICK OR PRESS ENTER TO BEGIN", settings);
    Image image = TextRasterizer(fonts).Rasterize(layout);
    translations.join();

    ASSERT_NE(onMainThread, nullptr);
    EXPECT_EQ(onOtherThread, &onMainThread->fribidi);
    EXPECT_EQ(TextLibraries::Functions(), onMainThread);
    EXPECT_TRUE(shapedRightToLeft);
    EXPECT_GT(layout.width, 200);
    bool inked = false;
    for (int y = 0; y < image.height && !inked; ++y)
        for (int x = 0; x < image.width && !inked; ++x) inked = image.GetPixel(x, y).a > 0;
    EXPECT_TRUE(inked) << "the label is drawn";
}

} // namespace
} // namespace qv
