#pragma once

#include <cstdint>
#include <stop_token>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace qv {

// Renders sound recipes to PCM. Deterministic: the same recipe gives the same samples.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Mono samples, as long as the recipe's longest layer. A render asked to stop through `stop`
    // ends within a few thousand samples and gives nothing (a worker making a long note is not
    // waited for at exit).
    static std::vector<float> Render(const SoundRecipe& recipe, std::stop_token stop = {});
    // The number of frames Render gives, without rendering.
    static int64_t FrameCount(const SoundRecipe& recipe);
    static ClipPtr RenderClip(const SoundRecipe& recipe);

private:
    // False when the render was asked to stop part-way.
    static bool RenderLayer(const SoundLayer& layer, double volume, std::vector<float>& out,
                            const std::stop_token& stop);
};

} // namespace qv
