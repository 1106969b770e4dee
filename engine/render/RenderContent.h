#pragma once

#include <string>

namespace qv {

class ComponentRegistry;
class Engine;
struct SpriteFolderRead;

// Makes the render module usable from content: registers its components (SpriteRenderer,
// Camera, ParticleSystem, ScreenTransition, SpriteFrameCycler) and the sprite asset resolver,
// and loads the assets it draws with.
class RenderContent {
public:
    static void RegisterComponents(ComponentRegistry& registry);

    // Bakes ASSETS/sprites, reads ASSETS/sorting-layers.json when it exists, registers the
    // components and lets the scene manager load ASSETS/scenes/NAME.json. False, logged, when
    // any of that content is broken.
    static bool Prepare(Engine& engine, const std::string& assetsFolder);
    // The same with the sprite folder read already (SpriteAtlas::ReadFolder of ASSETS/sprites).
    static bool Prepare(Engine& engine, const std::string& assetsFolder, SpriteFolderRead sprites);
    static std::string SpriteFolder(const std::string& assetsFolder);
};

} // namespace qv
