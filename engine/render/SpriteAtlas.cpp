/*
 * Packs the frames of pixel maps onto one shared page and indexes them as sprites by name. A
 * folder is first read without touching the atlas, then added either from a baked pack or from its
 * sources. sources_ keeps the maps with their frame sizes, sprites_ owns the sprites, and byName_
 * and frames_ point into it. Pixels live in the page between bakes: Bake copies them back out,
 * packs old and new frames together, and lets them go again.
 */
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
    // Sorting by height puts frames of like height on the same shelf, which wastes less space
    // below the shorter ones. The sort is stable, so equal heights keep their source order and the
    // layout is repeatable.
    std::stable_sort(placements.begin(), placements.end(), [](const auto& a, const auto& b) {
        return a.frame->height > b.frame->height;
    });
    int x = kPadding, y = kPadding, shelfHeight = 0;
    for (Placement& p : placements) {
        // Starts a new shelf when the frame and its right padding would pass the page's edge.
        // Frames 100 wide land at x = 1, 102, 203, 304 and 405; a sixth at 506 would need 607 of
        // 512 pixels, so it goes back to x = 1 below the tallest frame of this shelf.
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
    // Even with nothing to place this is 2, so the page always has some height.
    return y + shelfHeight + kPadding;
}

// A frame's sprite name: the map's own for a single frame, NAME_i for one of several.
std::string FrameName(const PixelMap& map, size_t frame) {
    return map.frames.size() == 1 ? map.name : map.name + "_" + std::to_string(frame);
}

// The rectangle must lie inside the page. Rows are copied one by one because the page is usually
// wider: on a page 512 wide, a region at (10, 3) starts at byte (3 * 512 + 10) * 4 = 6184.
Image CopyRegion(const Image& page, const PixelRect& rect) {
    Image copy(rect.width, rect.height);
    for (int row = 0; row < rect.height; ++row)
        std::copy_n(&page.rgba[(static_cast<size_t>(rect.y + row) * page.width + rect.x) * 4], rect.width * 4,
                    &copy.rgba[static_cast<size_t>(row) * rect.width * 4]);
    return copy;
}

void Blit(const Image& from, Image& to, int atX, int atY) {
    for (int row = 0; row < from.height; ++row)
        std::copy_n(&from.rgba[static_cast<size_t>(row) * from.width * 4], from.width * 4,
                    &to.rgba[(static_cast<size_t>(atY + row) * to.width + atX) * 4]);
}

} // namespace

const std::shared_ptr<const Image>& SilhouettePage::Get() const {
    // Without a page this returns the still empty made_, so the result may be null.
    if (made_ || !page_) return made_;
    auto silhouette = std::make_shared<Image>(page_->width, page_->height);
    const uint8_t* in = page_->rgba.data();
    uint8_t* out = silhouette->rgba.data();
    for (size_t i = 0; i < page_->rgba.size(); i += 4) {
        out[i] = out[i + 1] = out[i + 2] = 255;
        out[i + 3] = in[i + 3];
    }
    made_ = std::move(silhouette);
    return made_;
}

SpriteAtlas& SpriteAtlas::Current() { return Engine::Current().System<SpriteAtlas>(); }

bool SpriteAtlas::LoadFolder(const std::string& folder) { return AddFolder(ReadFolder(folder)); }

// Fills a separate result and uses no member of an atlas; AddFolder applies it afterwards. The
// first baked file that can be read wins, and with none the result holds neither an index nor a
// pack, which sends AddFolder to the sources.
SpriteFolderRead SpriteAtlas::ReadFolder(const std::string& folder) {
    SpriteFolderRead read;
    read.folder = folder;
    std::error_code error;
    read.exists = std::filesystem::is_directory(folder, error);
    if (!read.exists) return read;
    for (const std::string& path : SpriteBake::SearchPaths(folder)) {
        PackedAtlas packed;
        if (!SpriteBake::Read(path, folder, packed)) continue;
        // Indexing the sprites into an empty atlas logs nothing unless a name is taken twice.
        std::unordered_set<std::string> names;
        bool unique = true;
        // The insert stands before && so that it runs for each map, even after a repeat has been
        // found.
        for (const PackedAtlas::Map& entry : packed.maps) unique = names.insert(entry.map.name).second && unique;
        if (unique) {
            read.indexed = std::make_unique<SpriteAtlas>();
            read.indexed->AddPacked(std::move(packed));
        } else {
            // A pack with a repeated name is passed on unindexed, so the duplicate is logged when
            // AddFolder adds it to the real atlas.
            read.baked = std::move(packed);
        }
        break;
    }
    return read;
}

bool SpriteAtlas::AddFolder(SpriteFolderRead read) {
    if (!read.exists) {
        Log::Error(read.folder + ": no such sprite folder");
        return false;
    }
    if (read.indexed) {
        // An atlas already in use cannot swap in a second page, so the index is turned back into a
        // pack and merged.
        if (!sources_.empty() || !sprites_.empty()) return AddPacked(read.indexed->Packed());
        // An empty atlas takes the index as it is: the sprites keep their addresses.
        sources_ = std::move(read.indexed->sources_);
        // The name and frame tables hold plain pointers to sprites owned by sprites_, so all of
        // these must move together.
        sourceNames_ = std::move(read.indexed->sourceNames_);
        sprites_ = std::move(read.indexed->sprites_);
        byName_ = std::move(read.indexed->byName_);
        frames_ = std::move(read.indexed->frames_);
        image_ = std::move(read.indexed->image_);
        return true;
    }
    if (read.baked) return AddPacked(std::move(*read.baked));
    std::vector<PixelMap> maps;
    bool ok = ReadSources(read.folder, maps);
    // AddPixelMaps stands before && so that the maps that did parse are added and baked even when
    // another file failed; the result still reports the failure.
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
        // The first map to claim a name keeps it, across earlier loads too; later ones are logged
        // and left out.
        if (!sourceNames_.insert(map.name).second) {
            Log::Error("the sprite '" + map.name + "' is defined in more than one pixel map");
            ok = false;
            continue;
        }
        sources_.push_back(std::move(map));
    }
    return ok;
}

// The frames of the maps baked before, copied back out of the atlas for a new bake.
void SpriteAtlas::TakeBackFrames() {
    if (!image_) return;
    for (PixelMap& map : sources_)
        for (size_t i = 0; i < map.frames.size(); ++i) {
            Image& frame = map.frames[i];
            // Frames that still have pixels are new since the last bake. The baked ones are empty
            // but know their size, and those are what gets refilled.
            if (!frame.rgba.empty() || frame.width <= 0 || frame.height <= 0) continue;
            auto found = byName_.find(FrameName(map, i));
            if (found == byName_.end()) continue;
            frame.rgba = CopyRegion(*image_, found->second->rect).rgba;
        }
}

// The atlas now holds every frame's pixels; the maps keep only the frames' sizes.
void SpriteAtlas::LetGoOfFrames() {
    // Swapping with an empty temporary gives the memory back at once.
    for (PixelMap& map : sources_)
        for (Image& frame : map.frames) PixelBytes().swap(frame.rgba);
}

void SpriteAtlas::Bake() {
    // This has to come first: it reads the old page through the old rectangles, and both are
    // replaced below.
    TakeBackFrames();
    std::vector<Placement> placements;
    for (const PixelMap& map : sources_) {
        for (size_t i = 0; i < map.frames.size(); ++i) {
            // Placements point into sources_, so that list must not change until the blits are
            // done.
            placements.push_back({&map, &map.frames[i], FrameName(map, i)});
        }
    }
    int height = Pack(placements);
    auto image = std::make_shared<Image>(kAtlasWidth, height);
    auto silhouette = std::make_shared<SilhouettePage>(image);
    frames_.clear();
    for (const Placement& p : placements) {
        Blit(*p.frame, *image, p.x, p.y);
        Sprite*& sprite = byName_[p.name];
        // A known name keeps its Sprite object and gets new contents, so pointers handed out by
        // Find stay valid across bakes. Only a new name allocates one.
        if (!sprite) sprite = sprites_.emplace_back(std::make_unique<Sprite>()).get();
        sprite->name = p.name;
        sprite->rect = {p.x, p.y, p.frame->width, p.frame->height};
        sprite->pivot = p.map->pivot;
        sprite->pixelsPerUnit = p.map->pixelsPerUnit;
        sprite->texture = image;
        sprite->silhouettePage = silhouette;
    }
    // Frames in order, after packing has shuffled them.
    for (const PixelMap& map : sources_) {
        auto& list = frames_[map.name];
        for (size_t i = 0; i < map.frames.size(); ++i) list.push_back(byName_[FrameName(map, i)]);
    }
    image_ = image;
    // Frees the frames' pixels only now that the blits have copied them into the page.
    LetGoOfFrames();
}

PackedAtlas SpriteAtlas::Packed() const {
    PackedAtlas packed;
    packed.page = image_;
    for (const PixelMap& map : sources_) {
        PackedAtlas::Map& entry = packed.maps.emplace_back();
        entry.map = map;
        for (size_t i = 0; i < map.frames.size(); ++i) {
            entry.map.frames[i].rgba.clear();
            auto found = byName_.find(FrameName(map, i));
            // A frame with no sprite gets an empty rectangle, so rectangles and frames keep
            // matching by index.
            entry.frames.push_back(found != byName_.end() ? found->second->rect : PixelRect{});
        }
    }
    return packed;
}

bool SpriteAtlas::AddPacked(PackedAtlas packed) {
    // Without a page there is nothing to cut sprites from, so this succeeds only when the pack is
    // empty as well.
    if (!packed.page) return packed.maps.empty();
    // All sprites share one page, so the pack's frames are cut out of its page and baked together
    // with those already here. An atlas with no sources skips that and adopts the page and its
    // rectangles as they are, with no pixels copied.
    if (!sources_.empty()) {
        // Beside sprites of its own the atlas packs them all again.
        std::vector<PixelMap> maps;
        for (PackedAtlas::Map& entry : packed.maps) {
            for (size_t i = 0; i < entry.map.frames.size() && i < entry.frames.size(); ++i)
                entry.map.frames[i].rgba = CopyRegion(*packed.page, entry.frames[i]).rgba;
            maps.push_back(std::move(entry.map));
        }
        bool ok = AddPixelMaps(std::move(maps));
        Bake();
        return ok;
    }
    bool ok = true;
    auto silhouette = std::make_shared<SilhouettePage>(packed.page);
    frames_.clear();
    for (PackedAtlas::Map& entry : packed.maps) {
        PixelMap& map = entry.map;
        if (!sourceNames_.insert(map.name).second) {
            Log::Error("the sprite '" + map.name + "' is defined in more than one pixel map");
            ok = false;
            continue;
        }
        auto& list = frames_[map.name];
        for (size_t i = 0; i < map.frames.size() && i < entry.frames.size(); ++i) {
            std::string name = FrameName(map, i);
            Sprite*& sprite = byName_[name];
            if (!sprite) sprite = sprites_.emplace_back(std::make_unique<Sprite>()).get();
            sprite->name = std::move(name);
            sprite->rect = entry.frames[i];
            sprite->pivot = map.pivot;
            sprite->pixelsPerUnit = map.pixelsPerUnit;
            sprite->texture = packed.page;
            sprite->silhouettePage = silhouette;
            list.push_back(sprite);
        }
        for (Image& frame : map.frames) PixelBytes().swap(frame.rgba);
        // Moving the map away comes last, since its name, pivot and frames are read until here.
        sources_.push_back(std::move(map));
    }
    // The page is moved only after the loop, as each sprite takes its own share of it there.
    image_ = std::move(packed.page);
    return ok;
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// Takes the map's name, not a frame's: a map "walk" of three frames is found here as "walk", while
// Find knows its sprites as "walk_0" to "walk_2". An unknown name gives an empty list.
std::vector<const Sprite*> SpriteAtlas::FindFrames(std::string_view name) const {
    auto it = frames_.find(std::string(name));
    return it == frames_.end() ? std::vector<const Sprite*>{} : it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> names;
    for (const auto& sprite : sprites_) names.push_back(sprite->name);
    // sprites_ is in the order of creation, which depends on packing, so the names are sorted for
    // a steady result.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qv
