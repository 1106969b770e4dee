#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteBake.h"

namespace qv {
namespace {

constexpr int kAtlasWidth = 512;
constexpr int kPadding = 1; // keeps neighbours from bleeding into each other

struct Placement {
    const PixelMap* map;
    const Image* frame;
    std::string name;
    int x = 0, y = 0;
};

// Shelf packing, tallest first: good enough for a few hundred small sprites.
int Pack(std::vector<Placement>& placements) {
    std::stable_sort(placements.begin(), placements.end(), [](const auto& a, const auto& b) {
        return a.frame->height > b.frame->height;
    });
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (Placement& p : placements) {
        if (x + p.frame->width + kPadding > kAtlasWidth) {
            x = kPadding;
            y += shelfHeight + kPadding;
            shelfHeight = 0;
        }
        p.x = x;
        p.y = y;
        x += p.frame->width + kPadding;
        shelfHeight = std::max(shelfHeight, p.frame->height);
    }
    return y + shelfHeight + kPadding;
}

void Blit(const Image& from, Image& to, int atX, int atY) {
    for (int row = 0; row < from.height; ++row)
        std::copy_n(&from.rgba[static_cast<size_t>(row) * from.width * 4], from.width * 4,
                    &to.rgba[(static_cast<size_t>(atY + row) * to.width + atX) * 4]);
}

// White wherever the picture has coverage, with the picture's own alpha.
void BlitSilhouette(const Image& from, Image& to, int atX, int atY) {
    for (int row = 0; row < from.height; ++row) {
        const uint8_t* in = &from.rgba[static_cast<size_t>(row) * from.width * 4];
        uint8_t* out = &to.rgba[(static_cast<size_t>(atY + row) * to.width + atX) * 4];
        for (int x = 0; x < from.width; ++x, in += 4, out += 4) {
            out[0] = out[1] = out[2] = 255;
            out[3] = in[3];
        }
    }
}

} // namespace

SpriteAtlas& SpriteAtlas::Current() { return Engine::Current().System<SpriteAtlas>(); }

bool SpriteAtlas::LoadFolder(const std::string& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Log::Error(folder + ": no such sprite folder");
        return false;
    }
    std::vector<PixelMap> maps;
    uint64_t fingerprint = SpriteBake::Fingerprint(folder, SpriteBake::SourceFiles(folder));
    bool ok = SpriteBake::Read(SpriteBake::DefaultPath(), fingerprint, maps) || ReadSources(folder, maps);
    ok = AddPixelMaps(std::move(maps)) && ok;
    Bake();
    return ok;
}

bool SpriteAtlas::ReadSources(const std::string& folder, std::vector<PixelMap>& maps) {
    namespace fs = std::filesystem;
    Palette palette;
    bool ok = palette.LoadFromFile((fs::path(folder) / "palette.pal").string());
    PixelMapParser parser(palette);
    for (const std::string& file : SpriteBake::SourceFiles(folder)) {
        if (fs::path(file).extension() != ".px") continue;
        std::vector<PixelMap> fileMaps;
        if (!parser.ParseFile(file, fileMaps)) {
            ok = false;
            continue;
        }
        std::move(fileMaps.begin(), fileMaps.end(), std::back_inserter(maps));
    }
    return ok;
}

bool SpriteAtlas::AddPixelMaps(std::vector<PixelMap> maps) {
    bool ok = true;
    for (PixelMap& map : maps) {
        if (!sourceNames_.insert(map.name).second) {
            Log::Error("the sprite '" + map.name + "' is defined in more than one pixel map");
            ok = false;
            continue;
        }
        sources_.push_back(std::move(map));
    }
    return ok;
}

void SpriteAtlas::Bake() {
    std::vector<Placement> placements;
    for (const PixelMap& map : sources_) {
        for (size_t i = 0; i < map.frames.size(); ++i) {
            std::string name = map.frames.size() == 1 ? map.name : map.name + "_" + std::to_string(i);
            placements.push_back({&map, &map.frames[i], std::move(name)});
        }
    }
    int height = Pack(placements);
    auto image = std::make_shared<Image>(kAtlasWidth, height);
    auto silhouette = std::make_shared<Image>(kAtlasWidth, height);
    frames_.clear();
    for (const Placement& p : placements) {
        Blit(*p.frame, *image, p.x, p.y);
        BlitSilhouette(*p.frame, *silhouette, p.x, p.y);
        Sprite*& sprite = byName_[p.name];
        if (!sprite) sprite = sprites_.emplace_back(std::make_unique<Sprite>()).get();
        sprite->name = p.name;
        sprite->rect = {p.x, p.y, p.frame->width, p.frame->height};
        sprite->pivot = p.map->pivot;
        sprite->pixelsPerUnit = p.map->pixelsPerUnit;
        sprite->texture = image;
        sprite->silhouette = silhouette;
    }
    // Frames in order, after packing has shuffled them.
    for (const PixelMap& map : sources_) {
        auto& list = frames_[map.name];
        if (map.frames.size() == 1) list.push_back(byName_[map.name]);
        else
            for (size_t i = 0; i < map.frames.size(); ++i)
                list.push_back(byName_[map.name + "_" + std::to_string(i)]);
    }
    image_ = image;
    silhouette_ = silhouette;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

std::vector<const Sprite*> SpriteAtlas::FindFrames(std::string_view name) const {
    auto it = frames_.find(std::string(name));
    return it == frames_.end() ? std::vector<const Sprite*>{} : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& sprite : sprites_) names.push_back(sprite->name);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qv
