#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace qv {

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load: 0 to 0.9 while loading; the scene activates once
// `allowSceneActivation` is true, and then `isDone` and progress 1.
class AsyncOperation {
public:
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    bool allowSceneActivation = true;
    Event<> completed;
};

class SceneManager {
public:
    // Fills a freshly made scene with its objects; false when it cannot.
    using SceneBuilder = std::function<bool(Scene& scene)>;
    // Finds the builder for a scene name; an empty function when there is no such scene.
    using SceneSource = std::function<SceneBuilder(const std::string& name)>;

    SceneManager();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    void SetSource(SceneSource source) { source_ = std::move(source); }
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& buildList() const { return buildList_; }
    int BuildIndexOf(const std::string& name) const;
    bool CanLoad(const std::string& name) const;

    // Loads at the end of this frame.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once; for start-up and tools.
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);

    Scene& GetActiveScene();
    void SetActiveScene(Scene& scene) { active_ = &scene; }
    Scene* GetSceneByName(const std::string& name);
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene* GetSceneAt(int index);
    Scene& persistentScene() { return *persistent_; }
    // Every scene holding objects, in load order, the persistent one last.
    std::vector<Scene*> AllScenes();
    bool hasPendingLoads() const { return !requests_.empty(); }

    Event<Scene&, LoadSceneMode> sceneLoaded;

    // The engine calls this at the end of every frame.
    void ProcessRequests();
    // Ends every scene; the engine calls this when it shuts down.
    void UnloadAll();

private:
    struct Request {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation; // none for a plain load
    };

    SceneBuilder FindBuilder(const std::string& name) const;
    std::string NameForIndex(int buildIndex) const;
    Scene* Perform(const std::string& name, LoadSceneMode mode);
    void Unload(Scene& scene);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Request> requests_;
    std::vector<std::pair<std::string, SceneBuilder>> registered_;
    SceneSource source_;
    std::vector<std::string> buildList_;
    int nextHandle_ = 1;
};

} // namespace qv
