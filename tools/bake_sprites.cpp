// Bakes a sprite folder (palette.pal and its *.px pixel maps) into one binary file that the game
// reads at start instead of parsing the text: bake_sprites SPRITE_FOLDER OUT_FILE. The build runs
// it whenever a source changes; a refused source fails it, with the same messages the game gives.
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
    ok = engine.System<qv::SpriteAtlas>().AddPixelMaps(maps) && ok; // names unique across files
    if (!ok) {
        std::fprintf(stderr, "bake_sprites: %s was not baked\n", folder.c_str());
        return 1;
    }
    std::string error;
    uint64_t fingerprint = qv::SpriteBake::Fingerprint(folder, qv::SpriteBake::SourceFiles(folder));
    if (!qv::SpriteBake::Write(argv[2], fingerprint, maps, error)) {
        std::fprintf(stderr, "bake_sprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
