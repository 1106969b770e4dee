#include "engine/render/SpriteAtlas.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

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
Image Silhouette(const Image& picture) {
    Image out(picture.width, picture.height);
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
        out.rgba[i + 3] = picture.rgba[i + 3];
    }
    return out;
}

} // namespace

SpriteAtlas& SpriteAtlas::Current() { return Engine::Current().System<SpriteAtlas>(); }

bool SpriteAtlas::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        Log::Error(folder + ": no such sprite folder");
        return false;
    }
    bool ok = palette_.LoadFromFile((fs::path(folder) / "palette.pal").string());
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".px")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    PixelMapParser parser(palette_);
    for (const std::string& file : files) {
        std::vector<PixelMap> maps;
        if (parser.ParseFile(file, maps)) ok = AddPixelMaps(maps) && ok;
        else ok = false;
    }
    Bake();
    return ok;
}

bool SpriteAtlas::AddPixelMaps(const std::vector<PixelMap>& maps) {
    bool ok = true;
    for (const PixelMap& map : maps) {
        bool known = std::any_of(sources_.begin(), sources_.end(),
                                 [&](const PixelMap& m) { return m.name == map.name; });
        if (known) {
            Log::Error("the sprite '" + map.name + "' is defined in more than one pixel map");
            ok = false;
            continue;
        }
        sources_.push_back(map);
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
        Blit(Silhouette(*p.frame), *silhouette, p.x, p.y);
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
