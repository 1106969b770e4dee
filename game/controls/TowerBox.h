#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/SequenceHandle.h"

namespace qv {
struct ObjectTemplate;
struct Sprite;
class SpriteRenderer;
}
class BoxController;

// One box on the tower tray's belt: shows the picture of one tower type and glides from slot
// to slot, one slot at a time.
class TowerBox : public qv::Component {
public:
    // Called with the box when its move has finished.
    using OnDone = std::function<void(TowerBox&)>;

    // One picture per tower type.
    const qv::Sprite* towerArc_0 = nullptr;
    const qv::Sprite* towerUp_1 = nullptr;
    const qv::Sprite* towerSide_2 = nullptr;
    const qv::Sprite* towerHorizontal_3 = nullptr;
    const qv::Sprite* towerVertical_4 = nullptr;
    const qv::Sprite* towerBomb_5 = nullptr;
    const qv::Sprite* towerHouse_6 = nullptr;

    qv::Ref<BoxController> controller;
    // "TowerBoxTween" and the slot given at Init.
    std::string tweenId;
    const qv::ObjectTemplate* prefab = nullptr;
    int id = 0;
    qv::SequenceHandle tween;

    int SlotId() const { return slotId_; }

    // Remembers the tray and the slot, and stands on that slot at once.
    void Init(BoxController& owner, int slot);
    // The tower this box carries (none hides the box and stops its move) and its order index.
    void SetPrefab(int orderId, const qv::ObjectTemplate* towerTemplate);
    const qv::ObjectTemplate* GetPrefab() const { return prefab; }
    int GetId() const { return id; }
    // Glides to `slot` after `delay` seconds, 0.35 s a slot; `onDone` runs on arrival. A slot
    // outside 0..5 is only recorded.
    void MoveToSlot(int slot, float delay, OnDone onDone);

    // The picture of a tower type, or none for any other type.
    const qv::Sprite* SpriteForType(int type) const;

private:
    qv::SpriteRenderer* Renderer() const;
    int slotId_ = 0;
};
