#include "engine/audio/ClipLibrary.h"

#include <filesystem>

#include "engine/audio/AudioContent.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"

namespace qv {

void ClipLibrary::Add(ClipPtr clip) {
    if (!clip) return;
    Entry entry;
    entry.clip = clip;
    entries_[clip->name()] = std::move(entry);
}

void ClipLibrary::AddRecipe(const SoundRecipe& recipe) {
    AddRenderer(recipe.name, [recipe] { return SoundSynth::RenderClip(recipe); });
    // Set after AddRenderer, which puts in a fresh entry with effectFrames at -1.
    entries_[recipe.name].effectFrames = SoundSynth::FrameCount(recipe);
}

void ClipLibrary::AddRenderer(const std::string& name, Renderer render) {
    Entry entry;
    entry.render = std::move(render);
    entries_[name] = std::move(entry);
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
        // The shared flag is read when the track is made, so a SetMusicSilent call after loading
        // still counts for tracks not made yet.
        AddRenderer(track.name, [track, silent = silentMusic_] {
            return *silent ? MusicRenderer::SilentClip(track) : MusicRenderer::StreamClip(track);
        });
    }
    return content.errors.empty();
}

void ClipLibrary::RenderEffectsAhead() {
    auto queue = std::make_unique<ClipRenderQueue>();
    for (auto& [name, entry] : entries_) {
        // Skips what is already made or queued, and music, whose effectFrames stays at -1.
        if (entry.clip || entry.ahead || entry.effectFrames < 0 || !entry.render) continue;
        entry.ahead = queue->Add(entry.render, entry.effectFrames);
    }
    queue->Start();
    renderQueues_.push_back(std::move(queue));
}

bool ClipLibrary::IsMade(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && (it->second.clip || (it->second.ahead && it->second.ahead->done()));
}

ClipPtr ClipLibrary::Get(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Log::Warning("audio: no clip named '" + name + "'");
        return nullptr;
    }
    Entry& entry = it->second;
    if (!entry.clip && entry.ahead) {
        if (!entry.ahead->done()) {
            entry.ahead->Want();
            if (!entry.standIn)
                entry.standIn = ClipRenderQueue::StandIn(name, entry.ahead, 1, SoundSynth::kSampleRate);
            return entry.standIn;
        }
        entry.clip = entry.ahead->clip();
        entry.ahead.reset();
        entry.standIn.reset();
    }
    if (!entry.clip && entry.render) entry.clip = entry.render();
    return entry.clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

} // namespace qv
