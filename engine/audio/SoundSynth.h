#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace qv {

// Renders sound recipes to PCM. Deterministic: the same recipe gives the same samples.
class SoundSynth {
public:
    static constexpr int kSampleRate = 44100;

    // Mono samples, as long as the recipe's longest layer.
    static std::vector<float> Render(const SoundRecipe& recipe);
    // The number of frames Render gives, without rendering.
    static int64_t FrameCount(const SoundRecipe& recipe);
    static ClipPtr RenderClip(const SoundRecipe& recipe);

private:
    static void RenderLayer(const SoundLayer& layer, double volume, std::vector<float>& out);
};

} // namespace qv
