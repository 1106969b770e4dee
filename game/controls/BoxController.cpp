/*
 * Runs the tray that feeds towers to the button. Restart fills `boxes` from the level's towers,
 * with box i waiting at slot i + 5; NextTower(true) then brings them in by five slots, and later
 * calls move them on by one. A box that reaches slot 0 this way hands its tower to the button
 * through Arrived. PrevTower moves the boxes back, and ReturnTower offers the gate's tower again.
 * They share `moving` with Update: 1 runs the belt frames forward, -1 backward, 0 stops them.
 */
#include "game/controls/BoxController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/LVLsettings.h"
#include "game/controls/EventTriggerProxy.h"
#include "game/controls/TowerBox.h"
#include "game/level/GameManager.h"

void BoxController::Start() {
    if (!gameManager) gameManager = GameManager::instance;
}

// Falls back to GameManager::instance itself, so it also works before Start has filled
// gameManager. Callers test the result, as there may be no button.
EventTriggerProxy* BoxController::Button() const {
    GameManager* gm = gameManager ? gameManager.get() : GameManager::instance.get();
    if (gm && gm->towerButton) return gm->towerButton.get();
    return qv::GameObject::FindObjectOfType<EventTriggerProxy>(true);
}

// With six anchors, slot 24 gives the position of anchor 5 and slot -1 that of the gate. A missing
// anchor gives the tray's own position.
qv::Vec3 BoxController::GetSlotPosition(int slot) const {
    if (slots.empty()) return transform().position();
    size_t i = slot < 0 ? 0 : static_cast<size_t>(slot) >= slots.size() ? slots.size() - 1 : static_cast<size_t>(slot);
    qv::GameObject* anchor = slots[i].get();
    return anchor ? anchor->transform().position() : transform().position();
}

void BoxController::Restart(const LVLsettings& settings) {
    for (auto& b : allBoxes)
        if (b) qv::Object::Destroy(&b->gameObject());
    for (auto& b : boxes)
        if (b) qv::Object::Destroy(&b->gameObject());
    allBoxes.clear();
    boxes.clear();

    moving = 0;
    nextFrame = 0;
    timer = 0;
    loopTowers = settings.loopTowers;

    if (allBoxes.empty()) {
        if (!boxPrefab) {
            qv::Log::Error("BoxController has no box template");
        } else {
            for (int i = 0; i < POOL_SIZE; ++i) {
                qv::GameObject* o = qv::Object::Instantiate(*boxPrefab, &gameObject());
                TowerBox* box = o->GetComponent<TowerBox>();
                if (!box) {
                    qv::Log::Error("Box template without TowerBox");
                    qv::Object::Destroy(o);
                    break;
                }
                allBoxes.emplace_back(box);
            }
        }
    }
    for (auto& b : allBoxes)
        if (b) b->SetPrefab(0, nullptr);

    if (EventTriggerProxy* button = Button()) button->SetTowerPrefab(nullptr, 0, false);

    // Empty slots are dropped here, so the towers close up: slots 0, 2 and 3 filled make a
    // sequence of three.
    std::vector<const qv::ObjectTemplate*> towers;
    for (int id = 0; id < 5; ++id)
        if (const qv::ObjectTemplate* t = settings.TowerPrefab(id)) towers.push_back(t);

    // A looping level with no towers has nothing to cycle: the tray stays empty.
    int count = loopTowers ? (towers.empty() ? 0 : static_cast<int>(allBoxes.size()))
                           : static_cast<int>(towers.size());
    if (count > static_cast<int>(allBoxes.size())) count = static_cast<int>(allBoxes.size());
    // In a looping level the towers repeat by remainder: with 3 towers, box 4 gets tower 1.
    // Without towers `count` is 0, so there is no remainder by zero.
    for (int i = 0; i < count; ++i) {
        TowerBox* box = allBoxes[static_cast<size_t>(i)].get();
        if (!box) continue;
        box->Init(*this, i + 5);
        box->SetPrefab(i, towers[static_cast<size_t>(i) % towers.size()]);
        boxes.emplace_back(box);
    }
}

void BoxController::NextTower(bool first) {
    qv::Log::Info(std::string("NextTower ") + (first ? "True" : "False"));
    bool anyOnBelt = false;
    for (auto& ref : boxes) {
        TowerBox* box = ref.get();
        if (!box) continue;
        const int s = box->SlotId();
        if (s >= 1) anyOnBelt = true;
        if (first) {
            // The box at slot 5 goes to the gate and those behind it follow at steps of 0.15: the
            // one at slot 7 goes to slot 2 with a delay of 1.8.
            if (s == 5) box->MoveToSlot(0, FIRST_DELAY, [this](TowerBox& b) { Arrived(b); });
            else box->MoveToSlot(s - 5, FIRST_DELAY + FIRST_STAGGER * static_cast<float>(s - 5),
                                 [this](TowerBox& b) { StopMoving(b); });
        } else {
            // The box already at the gate goes on to slot -1, so ReturnTower, which looks for slot
            // 0, no longer picks it.
            if (s == 1) box->MoveToSlot(0, 0, [this](TowerBox& b) { Arrived(b); });
            else box->MoveToSlot(s - 1, 0, [this](TowerBox& b) { StopMoving(b); });
        }
    }
    if (anyOnBelt) moving = 1;
}

void BoxController::Arrived(TowerBox& box) {
    if (EventTriggerProxy* button = Button()) {
        button->SetTowerPrefab(box.GetPrefab(), box.GetId(), true);
        button->Unlock();
    }
    moving = 0;
}

void BoxController::StopMoving(TowerBox&) { moving = 0; }

void BoxController::PrevTower() {
    qv::Log::Info("PrevTower");
    // When the last of n boxes is at slot n, the first is at slot 1 and the gate is empty, so
    // there is nothing to take back. Boxes still waiting from slot 5 upward are stopped by the
    // same test.
    if (boxes.empty() || !boxes.back() || boxes.back()->SlotId() >= static_cast<int>(boxes.size())) return;
    moving = -1;
    for (auto& ref : boxes)
        if (TowerBox* box = ref.get())
            box->MoveToSlot(box->SlotId() + 1, 0, [this](TowerBox& b) { StopMoving(b); });
    // This move offers no tower, even when a box comes back from slot -1 to the gate; ReturnTower
    // does that.
    if (EventTriggerProxy* button = Button()) button->SetTowerPrefab(nullptr, 0, false);
}

void BoxController::ReturnTower() {
    qv::Log::Info("ReturnTower");
    for (auto& ref : boxes) {
        TowerBox* box = ref.get();
        if (!box || box->SlotId() != 0) continue;
        qv::Log::Info("Unlock box " + box->gameObject().name + " (" + std::to_string(box->GetId()) + ")");
        if (EventTriggerProxy* button = Button()) {
            button->SetTowerPrefab(box->GetPrefab(), box->GetId(), false);
            button->Unlock();
        }
        return;
    }
    qv::Log::Error("ReturnTower - failed! BUG?");
}

void BoxController::Update() {
    if (moving == 0) return;
    timer += qv::Time::deltaTime();
    if (timer < frameDuration) return;
    // The remainder is kept rather than cleared, so uneven frame times do not slow the belt. One
    // call advances one frame at most.
    timer -= frameDuration;
    const int count = static_cast<int>(beltFrames.size());
    nextFrame += moving;
    if (nextFrame < 0) nextFrame = count > 0 ? count - 1 : 0;
    else if (nextFrame >= count) nextFrame = 0;
    if (beltRenderer && count > 0) beltRenderer->SetSprite(beltFrames[static_cast<size_t>(nextFrame)]);
}
