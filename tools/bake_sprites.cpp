// Bakes a sprite folder (palette.pal and its *.px pixel maps) into one binary file, the atlas page
// packed as the game packs it, that the game reads at start instead of parsing the text and
// packing: bake_sprites SPRITE_FOLDER OUT_FILE. The build runs it whenever a source changes; a
// refused source fails it, with the same messages the game gives.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteBake.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: bake_sprites SPRITE_FOLDER OUT_FILE\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    qv::Engine engine(qv::EngineOptions{.readEnvironment = false});
    std::vector<qv::PixelMap> maps;
    bool ok = qv::SpriteAtlas::ReadSources(folder, maps);
    auto& atlas = engine.System<qv::SpriteAtlas>();
    ok = atlas.AddPixelMaps(std::move(maps)) && ok; // names unique across files
    if (!ok) {
        std::fprintf(stderr, "bake_sprites: %s was not baked\n", folder.c_str());
        return 1;
    }
    atlas.Bake();
    std::string error;
    if (!qv::SpriteBake::Write(argv[2], folder, atlas.Packed(), error)) {
        std::fprintf(stderr, "bake_sprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
