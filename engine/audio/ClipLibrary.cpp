#include "engine/audio/ClipLibrary.h"

#include <filesystem>

#include "engine/audio/AudioContent.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace qv {

void ClipLibrary::Add(ClipPtr clip) {
    if (clip) entries_[clip->name()] = Entry{clip, nullptr};
}

void ClipLibrary::AddRecipe(const SoundRecipe& recipe) {
    AddRenderer(recipe.name, [recipe] { return SoundSynth::RenderClip(recipe); });
}

void ClipLibrary::AddRenderer(const std::string& name, Renderer render) {
    entries_[name] = Entry{nullptr, std::move(render)};
}

bool ClipLibrary::LoadAssets(const std::string& assetsRoot) {
    AudioContent content;
    content.Load(assetsRoot);
    return AddContent(content);
}

bool ClipLibrary::AddContent(const AudioContent& content) {
    for (const std::string& error : content.errors) Log::Error(error);
    for (const SoundRecipe& recipe : content.sounds) AddRecipe(recipe);
    for (const MusicTrack& track : content.tracks) {
        AddRenderer(track.name, [track, silent = silentMusic_] {
            return *silent ? MusicRenderer::SilentClip(track) : MusicRenderer::StreamClip(track);
        });
    }
    return content.errors.empty();
}

ClipPtr ClipLibrary::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::Warning("audio: no clip named '" + name + "'");
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.clip && entry.render) entry.clip = entry.render();
    return entry.clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

} // namespace qv
