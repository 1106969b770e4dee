/*
 * Finds template and scene files by name in an ordered list of folders, parses them and caches the
 * results as shared pointers. A load tries the cache, then Locate, JsonFile and TemplateReader in
 * turn; only a success is cached, so a broken file is read again on the next request. The Load
 * methods hand back a ContentError, while the Find methods log it. The results can also be built
 * into live objects, singly or as a whole scene.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/JsonFile.h"
#include "engine/content/TemplateReader.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

namespace {

constexpr const char* kTemplates = "templates";
constexpr const char* kScenes = "scenes";

// Names are paths below the folder: letters, digits, '_', '-', '.', and '/' between parts.
bool IsValidName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    for (char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-' || c == '.' || c == '/';
        if (!plain) return false;
    }
    // Checks each part between slashes, since "." or ".." would let a name lead outside its folder
    // or give one file several names.
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        std::string part = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

// "enemies/bat" gives "bat"; a name without a slash comes back whole.
std::string LastPart(const std::string& name) {
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

} // namespace

ContentLibrary::ContentLibrary() : ContentLibrary(Engine::Current().System<ComponentRegistry>()) {}

ContentLibrary::ContentLibrary(ComponentRegistry& registry) : registry_(registry) {}

// Cached entries may come from the earlier folders, so a new list drops them. Templates already
// handed out live on through their shared pointers.
void ContentLibrary::SetFolders(std::vector<std::filesystem::path> folders) {
    folders_ = std::move(folders);
    ClearCache();
}

void ContentLibrary::ClearCache() {
    templates_.clear();
    scenes_.clear();
}

std::optional<std::filesystem::path> ContentLibrary::Locate(const std::string& folder,
                                                            const std::string& name) const {
    if (!IsValidName(name)) return std::nullopt;
    // The first folder that has the file wins, so an earlier folder overrides a later one.
    for (const auto& root : folders_) {
        std::filesystem::path path = root / folder / (name + ".json");
        // Passing an error code makes a missing or unreadable folder count as not found instead of
        // throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

// A cached template counts even if its file has since gone. Otherwise only the file's existence is
// checked, so loading it can still fail.
bool ContentLibrary::HasTemplate(const std::string& name) const {
    return templates_.contains(name) || Locate(kTemplates, name).has_value();
}

bool ContentLibrary::HasScene(const std::string& name) const {
    return scenes_.contains(name) || Locate(kScenes, name).has_value();
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::LoadTemplate(const std::string& name, ContentError& error) {
    if (auto cached = templates_.find(name); cached != templates_.end()) return cached->second;
    // loading_ lists the templates now being read, outermost first. If "b" is being read for "a"
    // and "a" is asked for again, the message shows "a -> b -> a". The chain starts at the
    // repeated name, leaving out outer templates that are not part of the circle.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
        std::string chain;
        auto first = std::find(loading_.begin(), loading_.end(), name);
        for (auto it = first; it != loading_.end(); ++it) chain += *it + " -> ";
        error = {"", "", "template '" + name + "' includes itself (" + chain + name + ")"};
        return nullptr;
    }
    auto path = Locate(kTemplates, name);
    if (!path) {
        error = {"", "", "there is no template named '" + name + "'"};
        return nullptr;
    }
    std::string label = path->generic_string();
    nlohmann::json json;
    if (!JsonFile::Read(*path, label, json, error)) return nullptr;

    // The name has to be listed while the reader runs, as the reader is given this library and may
    // ask it for more templates. It is popped before the result is tested, so a failed read does
    // not later pass for a circle.
    loading_.push_back(name);
    auto tpl = std::make_shared<ObjectTemplate>();
    bool ok = TemplateReader(registry_, this, label).ReadTemplate(json, LastPart(name), *tpl, error);
    loading_.pop_back();
    if (!ok) return nullptr;
    templates_[name] = tpl;
    return tpl;
}

std::shared_ptr<const SceneTemplate> ContentLibrary::LoadScene(const std::string& name, ContentError& error) {
    if (auto cached = scenes_.find(name); cached != scenes_.end()) return cached->second;
    auto path = Locate(kScenes, name);
    if (!path) {
        error = {"", "", "there is no scene named '" + name + "'"};
        return nullptr;
    }
    std::string label = path->generic_string();
    nlohmann::json json;
    if (!JsonFile::Read(*path, label, json, error)) return nullptr;
    auto scene = std::make_shared<SceneTemplate>();
    if (!TemplateReader(registry_, this, label).ReadScene(json, name, *scene, error)) return nullptr;
    scenes_[name] = scene;
    return scene;
}

std::shared_ptr<const ObjectTemplate> ContentLibrary::FindTemplate(const std::string& name) {
    ContentError error;
    auto tpl = LoadTemplate(name, error);
    if (!tpl) Log::Error(error.Text());
    return tpl;
}

std::shared_ptr<const SceneTemplate> ContentLibrary::FindScene(const std::string& name) {
    ContentError error;
    auto scene = LoadScene(name, error);
    if (!scene) Log::Error(error.Text());
    return scene;
}

GameObject* ContentLibrary::Instantiate(const std::string& name, GameObject* parent) {
    auto tpl = FindTemplate(name);
    return tpl ? Object::Instantiate(*tpl, parent) : nullptr;
}

std::vector<std::string> ContentLibrary::NamesIn(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& root : folders_) {
        std::error_code ec;
        std::filesystem::path base = root / folder;
        // A missing folder sets the error code and skips the loop. A failure to step onward ends
        // the listing of this folder but keeps the names already found.
        for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            std::filesystem::path relative = std::filesystem::relative(it->path(), base, ec);
            // The file "enemies/bat.json" below the base becomes "enemies/bat". Names that Locate
            // would refuse are left out, so what is listed can also be asked for.
            std::string name = relative.replace_extension().generic_string();
            if (IsValidName(name)) names.push_back(name);
        }
    }
    // The same name may occur under several folders; sorting first puts the duplicates side by
    // side, as unique needs.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<std::string> ContentLibrary::TemplateNames() const { return NamesIn(kTemplates); }
std::vector<std::string> ContentLibrary::SceneNames() const { return NamesIn(kScenes); }

// The source captures this library by pointer, so the library must live as long as the scene
// manager may call it.
void ContentLibrary::UseAsSceneSource(SceneManager& scenes) {
    // The file is read before a builder is handed out: the scene manager ends the current
    // scene before it builds the new one, and a broken file must not cost the player that.
    scenes.SetSource([this](const std::string& name) -> SceneManager::SceneBuilder {
        // A name without a file gives an empty builder and logs nothing; a file that exists but
        // cannot be loaded is logged by FindScene.
        if (!HasScene(name)) return {};
        auto scene = FindScene(name);
        if (!scene) return {};
        // The builder shares ownership of the scene, so clearing the cache before it runs does no
        // harm.
        return [scene](Scene&) { return Build(*scene); };
    });
}

bool ContentLibrary::Build(const SceneTemplate& scene) {
    // Every root is built inactive first, so a root that fails to link leaves nothing that
    // has woken, and the others wake only once all of them exist.
    std::vector<Ref<GameObject>> built;
    for (const ObjectTemplate& root : scene.objects) {
        // The template is copied because the cached one is shared and has to keep its own active
        // flag, which is read again below.
        ObjectTemplate held = root;
        held.active = false;
        GameObject* object = Object::Instantiate(held);
        if (!object) {
            for (auto& made : built) Object::DestroyImmediate(made.get());
            return false;
        }
        built.emplace_back(object);
    }
    // Only roots marked active in the file are woken. Each reference is tested at its turn, in
    // case waking an earlier root has destroyed a later one.
    for (size_t i = 0; i < built.size(); ++i)
        if (scene.objects[i].active && built[i]) built[i]->SetActive(true);
    return true;
}

} // namespace qv
