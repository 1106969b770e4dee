/*
 * Prepares an engine's content in dependency order: render content first, then animation, the
 * audio clips, and the components that use them.
 */
#include "game/board/BoardContent.h"

#include "engine/anim/AnimationContent.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderContent.h"
#include "game/board/BoardComponents.h"

bool BoardContent::Prepare(qv::Engine& engine, const std::string& assetsFolder) {
    bool ok = qv::RenderContent::Prepare(engine, assetsFolder);
    auto& registry = engine.System<qv::ComponentRegistry>();
    qv::AnimationContent::RegisterComponents(registry);
    // Headless runs get the silent backend; a window run has made its audio system already.
    qv::AudioSystem* audio = engine.FindSystem<qv::AudioSystem>();
    if (!audio) audio = &engine.System<qv::AudioSystem>(qv::AudioOutput::Silent);
    // LoadAssets stands before ok so that it runs even after the render content failed; one call
    // then reports the faults of both.
    ok = audio->clips().LoadAssets(assetsFolder) && ok;
    qv::RegisterAudioComponents(registry, audio->clips());
    BoardComponents::Register(registry);
    return ok;
}
