#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/content/ComponentRegistry.h"

namespace qv {

void RegisterAudioComponents(ComponentRegistry& registry, ClipLibrary& clips) {
    registry.SetAssetResolver<ClipPtr>("sound", [&clips](std::string_view name) -> ClipPtr {
        std::string key(name);
        return clips.Has(key) ? clips.Get(key) : nullptr;
    });
    registry.Register<AudioSource>("AudioSource", [](AudioSource& source, FieldReader& fields) {
        ClipPtr clip = source.clip();
        float volume = source.volume();
        float pitch = source.pitch();
        bool mute = source.mute();
        bool loop = source.loop();
        fields.ReadAsset("clip", clip);
        fields.Read("volume", volume);
        fields.Read("pitch", pitch);
        fields.Read("mute", mute);
        fields.Read("loop", loop);
        fields.Read("playOnAwake", source.playOnAwake);
        source.SetClip(clip);
        source.SetVolume(volume);
        source.SetPitch(pitch);
        source.SetMute(mute);
        source.SetLoop(loop);
    });
}

} // namespace qv
