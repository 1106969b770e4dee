#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioContent.h"
#include "engine/audio/ClipRenderQueue.h"
#include "engine/audio/SoundRecipe.h"

namespace qv {

// Clips by name: sound effects and music tracks from content, made on first use and kept. An
// effect is rendered whole; a music track is streamed (MusicStream), made while it plays. The
// effects can be rendered ahead on a worker (RenderEffectsAhead), so that no first play of one
// waits for its synthesis.
class ClipLibrary {
public:
    using Renderer = std::function<ClipPtr()>;

    void Add(ClipPtr clip);
    void AddRecipe(const SoundRecipe& recipe);
    // Anything that makes a clip on demand (a music track).
    void AddRenderer(const std::string& name, Renderer render);
    // Every sound in <assets>/sounds/*.json and track in <assets>/music/*.track. Broken files are
    // logged one line each and left out; returns whether all were good.
    bool LoadAssets(const std::string& assetsRoot);
    // The same for content already read (AudioContent::Load, which may run on another thread):
    // logs its errors and returns whether there were none.
    bool AddContent(const AudioContent& content);
    // Where nothing is heard, music tracks need only their length: they come as silence of
    // the right length and loop region instead of being synthesised.
    void SetMusicSilent(bool silent) { *silentMusic_ = silent; }

    // Starts rendering every effect not rendered yet on a worker thread. From here on an effect
    // asked for before the worker has made it comes as a stand-in of the same length, which the
    // mixer plays from its start as soon as the worker has made it (made next, being wanted).
    void RenderEffectsAhead();
    // Whether the clip is made: rendered, or being streamed.
    bool IsMade(const std::string& name) const;

    bool Has(const std::string& name) const { return entries_.count(name) > 0; }
    // The clip, rendering it if need be; none (with a warning) for an unknown name.
    ClipPtr Get(const std::string& name);
    std::vector<std::string> names() const;

private:
    struct Entry {
        ClipPtr clip;
        Renderer render;
        int64_t effectFrames = -1; // an effect's length, known before it is rendered
        std::shared_ptr<const ClipRenderQueue::Job> ahead; // its render on the worker
        ClipPtr standIn;                                    // what plays until that is done
    };
    std::map<std::string, Entry> entries_;
    // Last: its worker stops before the entries go.
    std::vector<std::unique_ptr<ClipRenderQueue>> renderQueues_;
    std::shared_ptr<bool> silentMusic_ = std::make_shared<bool>(false);
};

} // namespace qv
