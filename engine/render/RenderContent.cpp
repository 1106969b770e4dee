/*
 * Connects content files to the render components: each Read function copies named fields from a
 * FieldReader into one component, and RegisterComponents files them under the type names content
 * uses. Prepare runs the start-up steps, filling the sprite atlas and the sorting layers before it
 * registers the readers and gives the scene manager its source. The order matters because sprite
 * names are looked up in the current engine's atlas when they are read. A failed step lowers the
 * result but does not stop the later ones.
 */
#include "engine/render/RenderContent.h"

#include <filesystem>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenTransition.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteFrameCycler.h"
#include "engine/render/SpriteRenderer.h"

namespace qv {
namespace {

// Values behind accessors go through a local: fetched from the component, offered to the reader,
// then set back. A field the reader leaves alone therefore keeps the component's present value.
void ReadSpriteRenderer(SpriteRenderer& c, FieldReader& f) {
    const Sprite* sprite = c.sprite();
    f.ReadAsset("sprite", sprite);
    c.SetSprite(sprite);
    Color color = c.color();
    f.Read("color", color);
    c.SetColor(color);
    f.Read("flipX", c.flipX);
    f.Read("flipY", c.flipY);
    f.Read("sortingLayerName", c.sortingLayerName);
    f.Read("sortingOrder", c.sortingOrder);
    // The flash lives in material properties rather than members; a material without them starts
    // from no flash and white.
    float flashMix = c.material().GetFloat("_FlashMix", 0);
    Color flashColor = c.material().GetColor("_FlashColor", Color::white());
    f.Read("flashMix", flashMix);
    f.Read("flashColor", flashColor);
    c.material().SetFloat("_FlashMix", flashMix);
    c.material().SetColor("_FlashColor", flashColor);
}

void ReadCamera(Camera& c, FieldReader& f) {
    f.Read("orthographicSize", c.orthographicSize);
    f.Read("aspect", c.aspect);
    f.Read("backgroundColor", c.backgroundColor);
}

void ReadParticleSystem(ParticleSystem& c, FieldReader& f) {
    f.Read("emissionRate", c.emissionRate);
    f.Read("emissionMultiplier", c.emissionMultiplier);
    f.Read("startSizeMin", c.startSizeMin);
    f.Read("startSizeMax", c.startSizeMax);
    f.Read("startLifetime", c.startLifetime);
    f.Read("startColor", c.startColor);
    f.Read("shapeSize", c.shapeSize);
    // Names are looked up in the current atlas one by one, so its sprites must have been added
    // before a scene is read.
    std::vector<const Sprite*> sprites = c.sprites;
    f.ReadAssetList("sprites", sprites, [](std::string_view name) { return SpriteAtlas::Current().Find(name); },
                    FieldPresence::Optional, "sprite");
    c.sprites = sprites;
    f.Read("startVelocityMin", c.startVelocityMin);
    f.Read("startVelocityMax", c.startVelocityMax);
    f.Read("velocityOverLifetime", c.velocityOverLifetime);
    f.Read("gravity", c.gravity);
    f.Read("simulationSpeed", c.simulationSpeed);
    f.Read("fadeOut", c.fadeOut);
    f.Read("fadeOutStart", c.fadeOutStart);
    f.Read("prewarm", c.prewarm);
    f.Read("maxParticles", c.maxParticles);
    f.Read("playOnAwake", c.playOnAwake);
    f.Read("looping", c.looping);
    f.Read("duration", c.duration);
    f.Read("sortingLayerName", c.sortingLayerName);
    f.Read("sortingOrder", c.sortingOrder);
    // Bursts as [time, count] pairs.
    std::vector<Vec2> bursts;
    // Seeded with the present bursts, since the list is rebuilt from this copy below even if the
    // field is absent.
    for (const ParticleBurst& b : c.bursts) bursts.push_back({b.time, static_cast<float>(b.count)});
    f.Read("bursts", bursts);
    c.bursts.clear();
    // The count travels as a float and loses its fraction: [0.5, 12.9] becomes 12 particles at
    // time 0.5.
    for (Vec2 b : bursts) c.bursts.push_back({b.x, static_cast<int>(b.y)});
}

void ReadScreenTransition(ScreenTransition& c, FieldReader& f) {
    f.Read("color", c.color);
    f.Read("cellPixels", c.cellPixels);
    f.Read("sortingLayerName", c.sortingLayerName);
    f.Read("sortingOrder", c.sortingOrder);
    // The wipe starts uncovered (cutoff 0) and fully opaque (fade 1) unless the material or the
    // content says otherwise.
    float cutoff = c.material().GetFloat("_Cutoff", 0);
    float fade = c.material().GetFloat("_Fade", 1);
    f.Read("cutoff", cutoff);
    f.Read("fade", fade);
    c.material().SetFloat("_Cutoff", cutoff);
    c.material().SetFloat("_Fade", fade);
}

void ReadSpriteFrameCycler(SpriteFrameCycler& c, FieldReader& f) {
    // The only field here marked as required: the others have workable defaults.
    f.Read("frames", c.frames, FieldPresence::Required);
    f.Read("framesPerSecond", c.framesPerSecond);
}

} // namespace

void RenderContent::RegisterComponents(ComponentRegistry& registry) {
    // The atlas is fetched inside the lambda, at each lookup, so registering does not need a
    // filled atlas.
    registry.SetAssetResolver<const Sprite*>("sprite", [](std::string_view name) {
        return SpriteAtlas::Current().Find(name);
    });
    registry.Register<SpriteRenderer>("SpriteRenderer", ReadSpriteRenderer);
    registry.Register<Camera>("Camera", ReadCamera);
    registry.Register<ParticleSystem>("ParticleSystem", ReadParticleSystem);
    registry.Register<ScreenTransition>("ScreenTransition", ReadScreenTransition);
    registry.Register<SpriteFrameCycler>("SpriteFrameCycler", ReadSpriteFrameCycler);
}

std::string RenderContent::SpriteFolder(const std::string& assetsFolder) {
    return (std::filesystem::path(assetsFolder) / "sprites").string();
}

// Reads the sprite folder on the spot, then goes on as the other overload does.
bool RenderContent::Prepare(Engine& engine, const std::string& assetsFolder) {
    return Prepare(engine, assetsFolder, SpriteAtlas::ReadFolder(SpriteFolder(assetsFolder)));
}

// Takes the sprites by value and moves them into the atlas, so a caller can hand over its read
// without a copy.
bool RenderContent::Prepare(Engine& engine, const std::string& assetsFolder, SpriteFolderRead sprites) {
    namespace fs = std::filesystem;
    bool ok = engine.System<SpriteAtlas>().AddFolder(std::move(sprites));
    fs::path layers = fs::path(assetsFolder) / "sorting-layers.json";
    // The load stands left of the && so it runs even after the sprites failed, while an earlier
    // failure still keeps the result false. A missing file is no failure and leaves the layers as
    // they are.
    if (fs::exists(layers)) ok = engine.System<RenderSystem>().sortingLayers().LoadFromFile(layers.string()) && ok;
    RegisterComponents(engine.System<ComponentRegistry>());
    auto& library = engine.System<ContentLibrary>();
    library.SetFolders({fs::path(assetsFolder)});
    library.UseAsSceneSource(engine.scenes);
    return ok;
}

} // namespace qv
