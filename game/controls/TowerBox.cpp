/*
 * Keeps one box's picture, tower template and slot together and animates it along the tray. Init
 * must come before MoveToSlot, because the path is read from the tray's slot positions; without a
 * tray the sequence holds nothing but its delay. The slot number changes as soon as a move is
 * asked for, while the box is still on its way.
 */
#include "game/controls/TowerBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/controls/BoxController.h"
#include "game/controls/TowerSpawnerPro.h"

qv::SpriteRenderer* TowerBox::Renderer() const { return gameObject().GetComponent<qv::SpriteRenderer>(); }

void TowerBox::Init(BoxController& owner, int slot) {
    controller = &owner;
    slotId_ = slot;
    tweenId = "TowerBoxTween" + std::to_string(slot);
    transform().SetPosition(owner.GetSlotPosition(slot));
}

const qv::Sprite* TowerBox::SpriteForType(int type) const {
    switch (type) {
    case 0: return towerArc_0;
    case 1: return towerUp_1;
    case 2: return towerSide_2;
    case 3: return towerHorizontal_3;
    case 4: return towerVertical_4;
    case 5: return towerBomb_5;
    case 6: return towerHouse_6;
    default: return nullptr;
    }
}

void TowerBox::SetPrefab(int orderId, const qv::ObjectTemplate* towerTemplate) {
    id = orderId;
    prefab = towerTemplate;
    qv::SpriteRenderer* r = Renderer();
    if (towerTemplate) {
        const qv::Sprite* sprite = SpriteForType(TowerSpawnerPro::TowerTypeOf(towerTemplate));
        if (r) {
            r->SetSprite(sprite);
            // A type without a picture hides the box as well, but unlike a null template it leaves
            // a running move alone.
            r->SetEnabled(sprite != nullptr);
        }
        return;
    }
    if (r) r->SetEnabled(false);
    tween.Kill();
    tween = {};
}

void TowerBox::MoveToSlot(int slot, float delay, OnDone onDone) {
    const int oldSlot = slotId_;
    slotId_ = slot;
    if (slot < 0 || slot >= BoxController::SLOT_COUNT) {
        qv::Log::Info("Not moving to " + std::to_string(slot));
        return;
    }
    if (tween.IsActive()) tween.Kill();

    qv::Ref<TowerBox> self(this);
    qv::SequenceHandle seq = qv::Tweens::NewSequence();
    seq.SetId(tweenId).SetTarget(&gameObject()).SetDelay(delay);
    BoxController* owner = controller.get();
    if (owner && oldSlot != slot) {
        const int dir = oldSlot <= slot ? 1 : -1;
        // Every slot on the way is a leg of its own: from 4 to 1, dir is -1 and the legs end at 3,
        // 2 and 1, the last one easing out.
        for (int step = oldSlot + dir;; step += dir) {
            const bool last = step == slot;
            seq.Append(qv::Tweens::Move(transform(), owner->GetSlotPosition(step), BoxController::MOVE_TIME)
                           .SetEase(last ? qv::Ease::OutFlash : qv::Ease::Linear));
            if (last) break;
        }
    }
    seq.OnComplete([self, onDone] {
        if (!self) return;
        // Cleared before onDone runs, so that a move started from the callback keeps its new
        // handle.
        self->tween = {};
        if (onDone) onDone(*self);
    });
    tween = seq;
}
