/*
 * Start hides the named children of the level controller and remembers them; OnDestroy shows them
 * again.
 */
#include "game/scenes/GameScreenHider.h"

#include "game/level/GameManager.h"

void GameScreenHider::Start() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    for (qv::GameObject* child : gm->gameObject().children()) {
        // Children already inactive are not recorded, so OnDestroy does not switch on something
        // that was hidden before.
        if (!child->activeSelf()) continue;
        for (const std::string& name : hide)
            if (child->name == name) {
                child->SetActive(false);
                hidden_.emplace_back(child);
            }
    }
}

void GameScreenHider::OnDestroy() {
    for (qv::Ref<qv::GameObject>& o : hidden_)
        if (o) o->SetActive(true);
    hidden_.clear();
}
