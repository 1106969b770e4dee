/*
 * Loads the game's content in two stages: StartReading gathers files into a Reading, and Prepare
 * moves that into the engine's systems and registers the component types. Prepare collects
 * failures into one result instead of stopping at the first, so a single run logs as many faults
 * as it can. RenderEffectsAhead is a separate, later step that relies on the audio system Prepare
 * set up.
 */
#include "game/GameContent.h"

#include <string>
#include <vector>

#include "engine/anim/AnimationContent.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioContent.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/audio/SoundsComponents.h"
#include "game/i18n/I18nComponents.h"
#include "game/i18n/LanguageManager.h"
#include "game/board/BoardComponents.h"
#include "game/controls/ControlsComponents.h"
#include "game/controls/ScreenEffectsComponents.h"
#include "game/decoration/DecorationComponents.h"
#include "game/scenes/ScenesComponents.h"
#include "game/level/CompletionComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelMenuComponents.h"
#include "game/progress/ProgressComponents.h"

GameContent::Reading GameContent::StartReading(const std::string& assetsFolder) {
    Reading reading;
    reading.assetsFolder = assetsFolder;
    // The folder is captured by value, since the worker may still run after the caller's string is
    // gone.
    reading.audio = qv::BackgroundTask<qv::AudioContent>([assetsFolder] {
        qv::AudioContent content;
        content.Load(assetsFolder);
        return content;
    });
    reading.translations = qv::BackgroundTask<LanguageManager::Translations>(
        [assetsFolder] { return LanguageManager::Read(assetsFolder); });
    // Read last, once both workers have their tasks, so that this thread's share overlaps with
    // theirs.
    reading.sprites = qv::SpriteAtlas::ReadFolder(qv::RenderContent::SpriteFolder(assetsFolder));
    return reading;
}

bool GameContent::Prepare(qv::Engine& engine, const std::string& assetsFolder, qv::AudioOutput audio) {
    return Prepare(engine, StartReading(assetsFolder), audio);
}

bool GameContent::Prepare(qv::Engine& engine, Reading reading, qv::AudioOutput audio) {
    // Whatever was read is added (and any fault logged) here, on this thread, in the same order
    // as ever: the workers only read files into values of their own.
    auto& sound = engine.System<qv::AudioSystem>(audio);
    // A failure is only remembered here: the registrations and the remaining content still go
    // ahead.
    bool ok = qv::RenderContent::Prepare(engine, reading.assetsFolder, std::move(reading.sprites));
    auto& registry = engine.System<qv::ComponentRegistry>();
    qv::AnimationContent::RegisterComponents(registry);
    // Takes the clip library as well as the registry, so the audio system has to exist by this
    // point.
    qv::RegisterAudioComponents(registry, sound.clips());
    qv::UiContent::RegisterComponents(registry);
    qv::PhysicsContent::RegisterComponents(registry);
    RegisterGameComponents(registry);
    std::vector<std::string> translationFaults;
    // get() waits for the worker, so a slow read of the translations holds up the start here.
    if (!LanguageManager::Install(reading.translations.get(), translationFaults)) {
        for (const std::string& fault : translationFaults) qv::Log::Error(fault);
        ok = false;
    }
    // Kept in a variable of its own: written as `ok && AddContent(...)`, an earlier failure would
    // skip the sounds and hide their faults.
    const bool audioAdded = sound.clips().AddContent(reading.audio.get());
    return audioAdded && ok;
}

void GameContent::RenderEffectsAhead(qv::Engine& engine) {
    auto& sound = engine.System<qv::AudioSystem>();
    // A silent engine has nobody to hear the effects, so the work is spared.
    if (!sound.isSilent()) sound.clips().RenderEffectsAhead();
}

void GameContent::RegisterGameComponents(qv::ComponentRegistry& registry) {
    BoardComponents::Register(registry);
    ControlsComponents::Register(registry);
    LevelComponents::Register(registry);
    ProgressComponents::Register(registry);
    LevelMenuComponents::Register(registry);
    CompletionComponents::Register(registry);
    ScreenEffectsComponents::Register(registry);
    DecorationComponents::Register(registry);
    ScenesComponents::Register(registry);
    SoundsComponents::Register(registry);
    I18nComponents::Register(registry);
}
