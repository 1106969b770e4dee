/*
 * Measures the CPU cost of mixing many looping, resampled voices. One stereo clip is shared by all
 * sources, and the timed loop only calls Mix into the same buffer, so set-up stays out of the
 * figure.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBlock = 1024; // frames per device callback

// One second of output from 16 sources at different pitches, mixed in callback-sized blocks.
void MixSixteenSourcesForOneSecond(benchmark::State& state) {
    std::vector<float> samples(2 * kRate);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>((i % 200) / 100.0 - 1.0);
    auto clip = std::make_shared<qv::AudioClip>("bench", samples, 2, kRate);
    qv::Mixer mixer(kRate);
    for (int i = 0; i < 16; ++i) {
        qv::VoiceId id = mixer.CreateVoice();
        mixer.SetClip(id, clip);
        // Pitches run from 0.75 to 1.5 in steps of 0.05.
        mixer.SetSettings(id, {.volume = 0.5f, .pitch = 0.75f + 0.05f * i, .loop = true});
        mixer.Play(id);
    }
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        // 44100 frames need 44 blocks of 1024, which is 45056 frames, slightly over a second.
        for (int done = 0; done < kRate; done += kBlock) mixer.Mix(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel("16 looping sources, 1 s at 44.1 kHz");
}
BENCHMARK(MixSixteenSourcesForOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
