/*
 * Queues scene loads and carries them out in ProcessRequests, so a scene is not replaced while
 * game code is still running in it. Plain, asynchronous and immediate loads all end in Perform,
 * which finds a builder, unloads the old scenes for a Single load, and lets the builder fill a new
 * scene while that scene is active. The persistent scene is kept outside scenes_, so a Single load
 * leaves it alone.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
// Progress goes 0, 0.45, 0.9 over two ProcessRequests calls, and the third call performs the load
// if activation is allowed.
constexpr float kProgressPerFrame = 0.45f;
constexpr float kProgressHeld = 0.9f;
} // namespace

SceneManager::SceneManager() {
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, 0);
    persistent_->loaded_ = true;
    // Gives GetActiveScene something to return before the first load. Handles here start at 1, as
    // 0 belongs to the persistent scene.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1, nextHandle_++));
    scenes_.back()->loaded_ = true;
    active_ = scenes_.back().get();
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    // FindBuilder takes the first match, so an earlier entry of that name has to go for the new
    // one to count.
    std::erase_if(registered_, [&](const auto& entry) { return entry.first == name; });
    registered_.emplace_back(name, std::move(builder));
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

SceneManager::SceneBuilder SceneManager::FindBuilder(const std::string& name) const {
    for (const auto& [registeredName, builder] : registered_)
        if (registeredName == name) return builder;
    // The source is asked only for names that were not registered.
    return source_ ? source_(name) : SceneBuilder{};
}

// True means that a builder exists; the builder itself may still fail when it runs.
bool SceneManager::CanLoad(const std::string& name) const {
    return static_cast<bool>(FindBuilder(name));
}

std::string SceneManager::NameForIndex(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
        return {};
    }
    return buildList_[static_cast<size_t>(buildIndex)];
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    // The name is not checked here; an unknown one is reported when Perform runs.
    requests_.push_back({name, mode, nullptr});
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameForIndex(buildIndex);
    if (!name.empty()) LoadScene(name, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name,
                                                             LoadSceneMode mode) {
    auto operation = std::make_shared<AsyncOperation>();
    requests_.push_back({name, mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameForIndex(buildIndex);
    if (name.empty()) {
        auto failed = std::make_shared<AsyncOperation>();
        // Hands back a finished, failed operation, so callers can poll it like any other and need
        // no null check.
        failed->isDone = failed->failed = true;
        return failed;
    }
    return LoadSceneAsync(name, mode);
}

Scene& SceneManager::GetActiveScene() { return *active_; }

Scene* SceneManager::GetSceneByName(const std::string& name) {
    // If a scene is loaded twice, the one loaded first is returned.
    for (auto& scene : scenes_)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

std::vector<Scene*> SceneManager::AllScenes() {
    std::vector<Scene*> all;
    for (auto& scene : scenes_) all.push_back(scene.get());
    all.push_back(persistent_.get());
    return all;
}

void SceneManager::Unload(Scene& scene) {
    scene.loaded_ = false;
    // Works on a copy, so changes to the scene's root list during destruction cannot upset the
    // loop.
    auto roots = scene.roots_;
    for (GameObject* root : roots) Object::DestroyImmediate(root);
}

Scene* SceneManager::Perform(const std::string& name, LoadSceneMode mode) {
    SceneBuilder builder = FindBuilder(name);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded: there is no such scene");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        auto old = std::move(scenes_);
        scenes_.clear();
        for (auto& scene : old) Unload(*scene);
    }
    scenes_.push_back(std::make_unique<Scene>(name, BuildIndexOf(name), nextHandle_++));
    Scene* scene = scenes_.back().get();
    // After a Single load this may point to a destroyed scene, so it is put back only in Additive
    // mode.
    Scene* previousActive = active_;
    active_ = scene; // objects the builder makes land in the new scene
    if (!builder(*scene)) {
        Log::Error("Scene '" + name + "' couldn't be loaded");
        Unload(*scene);
        scenes_.pop_back();
        // A failed Single load has already ended the old scenes, so an empty one takes their
        // place.
        if (scenes_.empty()) {
            scenes_.push_back(std::make_unique<Scene>("Untitled", -1, nextHandle_++));
            scenes_.back()->loaded_ = true;
        }
        active_ = mode == LoadSceneMode::Single ? scenes_.back().get() : previousActive;
        return nullptr;
    }
    scene->loaded_ = true;
    if (mode == LoadSceneMode::Additive) active_ = previousActive;
    // Comes after the flag and the active scene are settled, so handlers see the final state.
    sceneLoaded.Invoke(*scene, mode);
    return scene;
}

Scene* SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    return Perform(name, mode);
}

void SceneManager::ProcessRequests() {
    // Takes the queue away first: requests made by builders or handlers, and those put back below,
    // wait for the next call.
    auto pending = std::move(requests_);
    requests_.clear();
    for (auto& request : pending) {
        auto& op = request.operation;
        if (!op) {
            Perform(request.name, request.mode);
            continue;
        }
        if (op->progress < kProgressHeld) {
            op->progress = std::min(kProgressHeld, op->progress + kProgressPerFrame);
            requests_.push_back(request);
            continue;
        }
        if (!op->allowSceneActivation) {
            requests_.push_back(request);
            continue;
        }
        Scene* scene = Perform(request.name, request.mode);
        // The results are set before completed fires, so its handlers can read them.
        op->failed = scene == nullptr;
        op->progress = 1;
        op->isDone = true;
        op->completed.Invoke();
    }
}

void SceneManager::UnloadAll() {
    requests_.clear();
    auto old = std::move(scenes_);
    scenes_.clear();
    for (auto& scene : old) Unload(*scene);
    Unload(*persistent_);
}

} // namespace qv
