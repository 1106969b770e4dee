// 20 labels of the text demo's scripts laid out again every frame, as a menu whose texts all
// change at once would be. Reports the time of one such frame.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/TextLayoutCache.h"
#include "engine/ui/TextLayouter.h"

namespace {

constexpr int kLabels = 20;

const std::array<const char*, 8> kTexts{
    "The quick brown fox jumps over the lazy dog",
    "Съешь же ещё этих мягких французских булок",
    "النهاية قريبة، حاول مرة أخرى",
    "नमस्ते दुनिया, किताब पढ़िए",
    "你好，世界！欢迎来到游戏。",
    "こんにちは世界、ゲームへようこそ。",
    "안녕하세요 세계, 게임에 오신 것을 환영합니다",
    "المستوى 12: Level 12 <color=#ffcc00>فوز</color>",
};

qv::TextSettings Settings() {
    qv::TextSettings settings;
    settings.pixelSize = 30;
    settings.maxWidth = 740;
    return settings;
}

// Layout only: rich text, bidi, shaping, fonts per run, measuring, wrapping.
void BM_LayOut20Labels(benchmark::State& state) {
    qv::FontLibrary fonts;
    qv::TextLayouter layouter(fonts);
    qv::TextSettings settings = Settings();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            qv::TextLayout layout = layouter.Build(kTexts[i % kTexts.size()], settings);
            benchmark::DoNotOptimize(layout);
        }
    }
    state.counters["labels/frame"] = kLabels;
}
BENCHMARK(BM_LayOut20Labels)->Unit(benchmark::kMillisecond);

// What a Text component pays when asked to rebuild: layout and rasterising into its image.
void BM_RebuildAndRasterize20Labels(benchmark::State& state) {
    qv::FontLibrary fonts;
    std::array<qv::TextLayoutCache, kLabels> caches;
    qv::TextSettings settings = Settings();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) {
            caches[i].RequestRebuild();
            caches[i].Update(fonts, kTexts[i % kTexts.size()], settings);
        }
    }
    state.counters["labels/frame"] = kLabels;
}
BENCHMARK(BM_RebuildAndRasterize20Labels)->Unit(benchmark::kMillisecond);

// Labels whose text did not change: the cache answers.
void BM_Unchanged20Labels(benchmark::State& state) {
    qv::FontLibrary fonts;
    std::array<qv::TextLayoutCache, kLabels> caches;
    qv::TextSettings settings = Settings();
    for (auto _ : state) {
        for (int i = 0; i < kLabels; ++i) caches[i].Update(fonts, kTexts[i % kTexts.size()], settings);
    }
}
BENCHMARK(BM_Unchanged20Labels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
