#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"

namespace qv {

// Renders a music track to a stereo clip. A looping track gets a loop region from its loop
// entry to the song's end, and the notes still ringing at the end are also mixed in at the
// loop start, so the loop joins without a seam. After the song's end the clip keeps those
// ringing notes, for a track that plays once.
class MusicRenderer {
public:
    static constexpr int kSampleRate = 44100;

    static ClipPtr RenderClip(const MusicTrack& track);
    // The voice tuned to a note and held for `seconds`.
    static SoundRecipe TuneVoice(const SoundRecipe& voice, int midi, double seconds);
};

} // namespace qv
