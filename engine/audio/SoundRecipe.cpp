/*
 * Evaluates an envelope at a given time and finds when the last layer of a recipe ends.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>

namespace qv {

double Envelope::At(double t) const {
    if (t < 0) return 0;
    // A stage of zero length fails its test, so its division by zero is never reached.
    if (t < attack) return t / attack;
    t -= attack;
    if (t < decay) {
        double x = 1 - t / decay;
        return sustain + (1 - sustain) * x * x;
    }
    t -= decay;
    if (t < hold) return sustain;
    t -= hold;
    if (t < release) {
        double x = 1 - t / release;
        return sustain * x * x;
    }
    return 0;
}

double SoundRecipe::length() const {
    double end = 0;
    for (const SoundLayer& layer : layers) end = std::max(end, layer.end());
    return end;
}

} // namespace qv
