#pragma once

namespace qv {

class ClipLibrary;
class ComponentRegistry;

// Lets content files hold audio sources. "AudioSource" reads the fields clip (a sound or
// music track of `clips` by name), volume, pitch, mute, loop and playOnAwake; an unknown clip
// name is a load error ("there is no sound named 'x'").
void RegisterAudioComponents(ComponentRegistry& registry, ClipLibrary& clips);

} // namespace qv
