#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector.h"
#include "game/content/TemplateRef.h"

namespace qv {
class GameObject;
class SpriteRenderer;
class Transform;
struct Sprite;
}
class EventTriggerProxy;
class GameManager;
class LVLsettings;
class TowerBox;

// The conveyor tray: six slot anchors (0 is the gate, where the tower button sits; boxes enter
// at 5) and a pool of boxes that carry the level's towers in order. It only decides which tower
// the button offers next; the drag controller makes and places the towers.
class BoxController : public qv::Component {
public:
    static constexpr int POOL_SIZE = 25;
    static constexpr int SLOT_COUNT = 6;
    static constexpr float MOVE_TIME = 0.35f;
    static constexpr float FIRST_DELAY = 1.5f;
    static constexpr float FIRST_STAGGER = 0.15f;

    // The slot anchors, index 0 = the gate.
    std::vector<qv::Ref<qv::GameObject>> slots = std::vector<qv::Ref<qv::GameObject>>(SLOT_COUNT);
    qv::Ref<qv::SpriteRenderer> beltRenderer;
    std::vector<const qv::Sprite*> beltFrames;
    float frameDuration = 0.1f;
    TemplateRef boxPrefab;
    // Found when first active when not set; its tower button is the one this tray feeds.
    qv::Ref<GameManager> gameManager;
    std::vector<qv::Ref<TowerBox>> allBoxes;
    std::vector<qv::Ref<TowerBox>> boxes;
    int moving = 0;
    int nextFrame = 0;
    float timer = 0;
    bool loopTowers = false;

    void Start() override;
    void Update() override;

    // Rebuilds the tray for a level: a fresh pool, every box waiting from slot 5 upward.
    void Restart(const LVLsettings& settings);
    // Moves the tray on one place, or with `first` brings the whole tray in at level start.
    void NextTower(bool first);
    // Moves every box back one place (a turn undone).
    void PrevTower();
    // Offers the tower of the box at the gate again (a taken tower came back).
    void ReturnTower();
    // The world position of a slot, clamped to the first and last anchors.
    qv::Vec3 GetSlotPosition(int slot) const;
    // Stops the belt; the completion of every box move but the one reaching the gate.
    void StopMoving(TowerBox& box);

    // The button the tray feeds: the level controller's, else one found in the scene.
    EventTriggerProxy* Button() const;

private:
    void Arrived(TowerBox& box);
};
