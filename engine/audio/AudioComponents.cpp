/*
 * Teaches a ComponentRegistry to resolve sound names to clips and to fill an AudioSource from
 * content fields. Both callbacks hold the ClipLibrary by reference, so it must outlive the
 * registry's use of them. Reading an AudioSource renders no clip: the name is only checked and
 * stored.
 */
#include "engine/audio/AudioComponents.h"

#include <optional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/content/ComponentRegistry.h"

namespace qv {

void RegisterAudioComponents(ComponentRegistry& registry, ClipLibrary& clips) {
    // Has is asked first because Get logs a warning for an unknown name.
    registry.SetAssetResolver<ClipPtr>("sound", [&clips](std::string_view name) -> ClipPtr {
        std::string key(name);
        return clips.Has(key) ? clips.Get(key) : nullptr;
    });
    registry.Register<AudioSource>("AudioSource", [&clips](AudioSource& source, FieldReader& fields) {
        // The clip is checked now and rendered when the source first plays it.
        std::string clipName;
        fields.ReadAsset("clip", clipName, [&clips](std::string_view name) -> std::optional<std::string> {
            std::string key(name);
            if (!clips.Has(key)) return std::nullopt;
            return key;
        }, FieldPresence::Optional, "sound");
        // Starting from the source's own values means that whatever Read leaves untouched is set
        // back unchanged.
        float volume = source.volume();
        float pitch = source.pitch();
        bool mute = source.mute();
        bool loop = source.loop();
        fields.Read("volume", volume);
        fields.Read("pitch", pitch);
        fields.Read("mute", mute);
        fields.Read("loop", loop);
        fields.Read("playOnAwake", source.playOnAwake);
        if (!clipName.empty()) source.SetClipLazily(clipName);
        source.SetVolume(volume);
        source.SetPitch(pitch);
        source.SetMute(mute);
        source.SetLoop(loop);
    });
}

} // namespace qv
