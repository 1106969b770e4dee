#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

// The options window's list of achievements where the device keeps them itself (the desktop):
// one row per achievement, in the game's order, each with its name and a mark that is filled
// once it is unlocked and hollow before. Phones show the service's own screen instead, so the
// list hides itself there. It reads the unlocked ones each time the window opens.
class AchievementsPanel : public qv::Component {
public:
    // Rows in the order of ServicesManager::AllAchievements: each holds an image (the mark) and
    // a text (the name) among its children.
    std::vector<qv::Ref<qv::GameObject>> rows;
    const qv::Sprite* unlockedMark = nullptr;
    const qv::Sprite* lockedMark = nullptr;

    void OnEnable() override;
    void Start() override;

    // Shows every row as the services know it now.
    void Refresh();
};
