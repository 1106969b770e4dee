#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/SceneTemplate.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/ObjectTemplate.h"

namespace qv {

class ComponentRegistry;
class GameObject;
class Scene;
class SceneManager;

// Finds templates and scenes by name in content folders, reads each file once and keeps it.
// One per engine: qv::Engine::Current().System<ContentLibrary>(). Each folder is an assets
// root holding templates/NAME.json and scenes/NAME.json; folders are searched in order, so
// tests put their fixtures before the game's assets. Broken files are refused with one log
// line naming the file and the JSON path.
class ContentLibrary : public EngineSystem {
public:
    // Reads component types from the current engine's registry; searches "assets".
    ContentLibrary();
    explicit ContentLibrary(ComponentRegistry& registry);

    void OnFrame(FramePhase, const TimeState&) override {}

    void SetFolders(std::vector<std::filesystem::path> folders);
    const std::vector<std::filesystem::path>& folders() const { return folders_; }

    // The template of that name ("tower", or "effects/spark" for a subfolder), or none with a
    // logged error when it is missing or broken.
    std::shared_ptr<const ObjectTemplate> FindTemplate(const std::string& name);
    // Builds the named template under `parent` (or as a root of the active scene).
    GameObject* Instantiate(const std::string& name, GameObject* parent = nullptr);
    // The scene of that name, or none with a logged error.
    std::shared_ptr<const SceneTemplate> FindScene(const std::string& name);
    bool HasTemplate(const std::string& name) const;
    bool HasScene(const std::string& name) const;
    // Every template and scene name in the folders, sorted, for tools that check all content.
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> SceneNames() const;

    // Makes `scenes` load scenes/NAME.json for any name it has no builder registered for.
    void UseAsSceneSource(SceneManager& scenes);
    // Builds every root of `scene` into the active scene. When one fails, the roots already
    // built are destroyed again and the result is false.
    static bool Build(const SceneTemplate& scene);

    // Reads a template without logging: for loaders that report errors in their own words.
    // A missing template gives an error with an empty file.
    std::shared_ptr<const ObjectTemplate> LoadTemplate(const std::string& name, ContentError& error);
    std::shared_ptr<const SceneTemplate> LoadScene(const std::string& name, ContentError& error);
    // Drops every file read so far; the next request reads it again.
    void ClearCache();

private:
    std::optional<std::filesystem::path> Locate(const std::string& folder, const std::string& name) const;
    std::vector<std::string> NamesIn(const std::string& folder) const;

    ComponentRegistry& registry_;
    std::vector<std::filesystem::path> folders_{"assets"};
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
    std::map<std::string, std::shared_ptr<const SceneTemplate>> scenes_;
    std::vector<std::string> loading_; // templates being read, outermost first
};

} // namespace qv
