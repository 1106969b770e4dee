/*
 * Records one scene's identity, loaded flag and root list; the public side reads them, while the
 * two friend classes may change them.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace qv {

class GameObject;

// A loaded scene: it owns its root objects.
class Scene {
public:
    Scene(std::string name, int buildIndex, int handle)
        : name_(std::move(name)), buildIndex_(buildIndex), handle_(handle) {}

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }

private:
    friend class ObjectRegistry;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    int handle_;
    bool loaded_ = false;
    // Plain pointers: destroying a Scene does not destroy these objects, so SceneManager::Unload
    // has to run first.
    std::vector<GameObject*> roots_;
};

} // namespace qv
