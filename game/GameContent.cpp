#include "game/GameContent.h"

#include "engine/anim/AnimationContent.h"
#include "engine/audio/AudioComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/render/RenderContent.h"
#include "engine/ui/UiContent.h"
#include "game/board/BoardComponents.h"
#include "game/controls/ControlsComponents.h"
#include "game/controls/ScreenEffectsComponents.h"
#include "game/decoration/DecorationComponents.h"
#include "game/scenes/ScenesComponents.h"
#include "game/level/CompletionComponents.h"
#include "game/level/LevelComponents.h"
#include "game/level/LevelMenuComponents.h"
#include "game/progress/ProgressComponents.h"

bool GameContent::Prepare(qv::Engine& engine, const std::string& assetsFolder, qv::AudioOutput audio) {
    auto& sound = engine.System<qv::AudioSystem>(audio);
    bool ok = sound.clips().LoadAssets(assetsFolder);
    ok = qv::RenderContent::Prepare(engine, assetsFolder) && ok;
    auto& registry = engine.System<qv::ComponentRegistry>();
    qv::AnimationContent::RegisterComponents(registry);
    qv::RegisterAudioComponents(registry, sound.clips());
    qv::UiContent::RegisterComponents(registry);
    qv::PhysicsContent::RegisterComponents(registry);
    RegisterGameComponents(registry);
    return ok;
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
}
