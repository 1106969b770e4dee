#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicTrack.h"

namespace qv {

class NoteCache;

// Renders a music track to a stereo clip. A track that ends keeps its last notes ringing after
// the song's end. A looping track must join without a seam: after the song's end the clip goes
// on with the start of the loop entry as it sounds the second time round (over the end's
// ringing notes rather than the intro's), and the clip's loop region is shifted by that much,
// so the jump back lands where both copies are the same.
class MusicRenderer {
public:
    static constexpr int kSampleRate = 44100;

    // Where the song ends, how long its last notes ring, and where its loop starts, in frames.
    struct Frames {
        size_t song = 0, tail = 0, loopStart = 0, loopLength = 0, head = 0;
        size_t total() const { return song + tail; }
    };
    static Frames FramesOf(const MusicTrack& track);
    static size_t FrameOfStep(int step, double stepSeconds);

    // The whole track rendered at once (for writing it out).
    static ClipPtr RenderClip(const MusicTrack& track);
    // The same clip made while it plays (see MusicStream): for the game, which then neither
    // waits for the whole track nor holds it.
    static ClipPtr StreamClip(const MusicTrack& track);
    // A clip of silence as long as RenderClip's, with the same loop region: for playing
    // where nothing is heard (no sound device, tests, the simulator), at no synthesis cost.
    static ClipPtr SilentClip(const MusicTrack& track);
    // The voice tuned to a note and held for `seconds`.
    static SoundRecipe TuneVoice(const SoundRecipe& voice, int midi, double seconds);

private:
    static void AddEntries(const MusicTrack& track, size_t firstEntry, size_t beforeFrame, size_t shift,
                           NoteCache& cache, std::vector<float>& out);
};

} // namespace qv
