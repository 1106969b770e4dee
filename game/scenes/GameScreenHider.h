#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Component.h"

// On a screen between levels (the endings, the rating scene), the level controller's play
// interface (the tray, the gates, the menus) is put away while the screen shows, and comes back
// as it was when the screen goes.
class GameScreenHider : public qv::Component {
public:
    // Children of the level controller's object, by name.
    std::vector<std::string> hide{"Tray", "TowerGate", "RestartGate", "LevelMenus"};

    void Start() override;
    void OnDestroy() override;

private:
    std::vector<qv::Ref<qv::GameObject>> hidden_;
};
