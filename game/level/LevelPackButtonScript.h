#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/content/App.h"

namespace qv {
class Button;
class GameObject;
class Text;
struct Sprite;
}

// One pack tab of the level select: closed (with the strawberries collected over those
// needed) until enough strawberries are found, then open; clicking it shows the pack's grid.
class LevelPackButtonScript : public qv::Component {
public:
    // Strawberries collected over strawberries needed, while the pack is closed.
    qv::Ref<qv::Text> winterButtonStrawberryText;
    qv::Ref<qv::Button> BtnSetWinterLevels;
    // The closed and the open look.
    qv::Ref<qv::GameObject> BtnSetWinterLevels_lockedSet, BtnSetWinterLevels_unlockedSet;
    // Selected and normal tab look.
    const qv::Sprite* clickedLevelBtn = nullptr;
    const qv::Sprite* levelBtn = nullptr;
    App::LevelPack pack = App::LevelPack::UNDEFINED;
    // The catalogue; none means App::Inst().
    App* app = nullptr;

    void Awake() override;

    void UpdateBtnStatus();
    // The tab pops out (when a strawberry opens its pack).
    void ShowButton();
    void SetClicked(bool isClicked);
    // Bound to the tab's button: shows the pack's grid.
    void ShowLevelPack();

    // The tab's drawn scale: the interface does not use the object's transform, so the pop
    // resizes the button's rectangle about its pivot.
    float buttonScale() const { return scale_; }
    void SetButtonScale(float scale);

private:
    App* GetApp() const;
    float scale_ = 1;
    qv::Vec2 baseSize_{};
    bool baseSizeKnown_ = false;
    bool bound_ = false;
};
