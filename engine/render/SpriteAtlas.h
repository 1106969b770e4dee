#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/render/Palette.h"
#include "engine/render/PixelMap.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBake.h"

namespace qv {

struct SpriteFolderRead;

// Every sprite of the game, baked at start into one atlas image (and its flash silhouette, made
// when first needed). Once baked, the atlas holds the pixels only once: an added pixel map's
// frames are let go and taken back out of the atlas if it is baked again.
// A pixel map with one frame becomes a sprite of its own name; one with several frames becomes
// NAME_0, NAME_1, ... and FindFrames(NAME) lists them in order.
class SpriteAtlas : public EngineSystem {
public:
    // The current engine's atlas.
    static SpriteAtlas& Current();

    // Loads palette.pal and every *.px file of the folder (sorted by name) and bakes them.
    // False when any file is refused; every refusal is logged, and the good files still bake.
    // The atlas comes packed from the build's bake of the folder (SpriteBake) when it was made
    // from these very sources, else from the text.
    bool LoadFolder(const std::string& folder);
    // LoadFolder in two halves: the read, on any thread, and the adding to this atlas (with
    // every refusal logged, as LoadFolder logs them). Without a bake that matches, the adding
    // reads and bakes the text sources itself.
    static SpriteFolderRead ReadFolder(const std::string& folder);
    bool AddFolder(SpriteFolderRead read);
    // Parses the palette and pixel maps of a sprite folder, in load order, logging refusals;
    // false when any file is refused (the good files' maps are still in `maps`).
    static bool ReadSources(const std::string& folder, std::vector<PixelMap>& maps);
    // Adds sprites without baking (tests, tools).
    bool AddPixelMaps(std::vector<PixelMap> maps);
    // Packs every added sprite into the atlas; sprites found before stay valid.
    void Bake();
    // The atlas as packed by the last Bake (for the build's bake of it).
    PackedAtlas Packed() const;
    // Takes an atlas packed before (a bake read back): into an empty atlas as it is, with no
    // packing; beside sprites added before, its frames are added and baked with them. False,
    // logged, when a name is already taken (the others are still added).
    bool AddPacked(PackedAtlas packed);

    const Sprite* Find(std::string_view name) const;
    std::vector<const Sprite*> FindFrames(std::string_view name) const;
    std::vector<std::string> Names() const;
    size_t size() const { return sprites_.size(); }
    std::shared_ptr<const Image> image() const { return image_; }

    void OnFrame(FramePhase, const TimeState&) override {}

private:
    std::vector<PixelMap> sources_;
    std::unordered_set<std::string> sourceNames_;
    // Stable addresses: renderers keep Sprite pointers.
    std::vector<std::unique_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, Sprite*> byName_;
    std::unordered_map<std::string, std::vector<const Sprite*>> frames_;
    std::shared_ptr<Image> image_;

    void TakeBackFrames();
    void LetGoOfFrames();
};

// What a start finds of a sprite folder before anything is added to the engine's atlas: whether
// the folder exists and, when the build's bake of it still matches its sources, its sprites
// already indexed by name in an atlas of their own (or, when the bake names a sprite twice, the
// bake as read, so that adding it logs that). Reading it touches no engine state, so it may be
// done on any thread.
struct SpriteFolderRead {
    std::string folder;
    bool exists = false;
    std::unique_ptr<SpriteAtlas> indexed;
    std::optional<PackedAtlas> baked;
};

} // namespace qv
