/*
 * Drives one tower button of the tray: the tower it offers, the cover that locks it and the drag
 * that starts on it. SetTowerPrefab sets the offer, Unlock and Lock move the cover, and pointer
 * events lead through PickTower and PlaceTower to the TowerSpawnerPro, which does the actual
 * picking and placing. Two flags hold the state of a gesture: drag while the tower follows the
 * pointer, drop while a touch release waits to be confirmed. Update settles a waiting drop and
 * runs the shake and flare that draw attention to the button. Start must run first, as it finds
 * the spawner and records where the cover rests.
 */
#include "game/controls/EventTriggerProxy.h"

#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/UiImage.h"
#include "game/controls/ControlsSounds.h"
#include "game/controls/InputUtils.h"
#include "game/controls/Squeeze.h"
#include "game/controls/TowerSpawnerPro.h"
#include "game/level/GameManager.h"

// May be left unset; TouchConfirmsDrop then treats the device as neither.
std::function<bool()> EventTriggerProxy::isAndroidOrFireTv;

namespace {

const char* const kFlashMix = "_FlashMix";

// A tween of one axis of a world position, bound to the object.
qv::TweenHandle MoveAxis(qv::Transform& t, int axis, float end, float duration) {
    // The tween keeps a bare pointer, so the Transform has to outlive it; SetTarget ties the tween
    // to the object that owns it.
    qv::Transform* target = &t;
    auto get = [target, axis] { return axis == 0 ? target->position().x : target->position().y; };
    auto set = [target, axis](float v) {
        // The position is read again at each step and only one axis is changed. That lets Unlock
        // run an x and a y tween on the same cover without one undoing the other.
        qv::Vec3 p = target->position();
        (axis == 0 ? p.x : p.y) = v;
        target->SetPosition(p);
    };
    return qv::Tweens::To(get, set, end, duration).SetTarget(&t.gameObject());
}

} // namespace

qv::Button* EventTriggerProxy::ButtonComponent() const { return gameObject().GetComponent<qv::Button>(); }

// True on a phone or tablet, where lifting the finger opens a short wait in which the tower can be
// grabbed again. Elsewhere a release places the tower at once.
bool EventTriggerProxy::TouchConfirmsDrop() {
    return qv::Application::isMobilePlatform() && !(isAndroidOrFireTv && isAndroidOrFireTv());
}

void EventTriggerProxy::Start() {
    if (wired_) return;
    wired_ = true;
    // A flare set in content wins; otherwise a child named "Flare" is used, and without either
    // ShowFlare does nothing.
    if (!flareObject) {
        if (qv::GameObject* flare = gameObject().FindChild("Flare")) flareObject = flare;
    }
    timeToShakeLeft = timeToShake;
    if (!towerSpawnerPro) towerSpawnerPro = qv::GameObject::FindObjectOfType<TowerSpawnerPro>(true);
    if (!towerSpawnerPro) qv::Log::Error("TowerSpawnerPro missing!");
    if (!towerImage) qv::Log::Error("Image missing!");
    if (!gateSpriteFilled) qv::Log::Error("Gate filled missing!");
    if (gateSpriteFilled) {
        // Taken before the cover has been moved or squeezed. Unlock measures its flight from this
        // position, and Lock puts the cover back to it and to this scale.
        gateSpritePos = gateSpriteFilled->transform().position();
        coverScale_ = gateSpriteFilled->transform().localScale();
    }
    qv::EventTrigger* trigger = gameObject().GetComponent<qv::EventTrigger>();
    if (!trigger) trigger = gameObject().AddComponent<qv::EventTrigger>();
    qv::Ref<EventTriggerProxy> self(this);
    trigger->on(qv::EventTriggerType::PointerDown).Add([self](const qv::PointerEventData& data) {
        if (self) self->PickTower(&data);
    });
    trigger->on(qv::EventTriggerType::PointerUp).Add([self](const qv::PointerEventData& data) {
        if (self) self->PlaceTower(data);
    });
}

void EventTriggerProxy::WriteCoverMix() {
    if (gateSpriteFilled) gateSpriteFilled->material().SetFloat(kFlashMix, mix);
}

void EventTriggerProxy::ShowOffered() {
    if (towerImage) {
        towerImage->SetSprite(TowerSpawnerPro::BodySpriteOf(towerPrefab));
        towerImage->SetEnabled(true);
    }
    if (qv::Button* b = ButtonComponent()) b->SetEnabled(true);
}

void EventTriggerProxy::SetTowerPrefab(const qv::ObjectTemplate* prefab, int orderId, bool flash) {
    towerOrderId = orderId;
    towerPrefab = prefab;
    qv::Log::Info("Next tower " + std::to_string(orderId));
    // No tower to offer: the picture and the button go off and the cover is shown.
    if (!prefab) {
        if (towerImage) towerImage->SetEnabled(false);
        if (qv::Button* b = ButtonComponent()) b->SetEnabled(false);
        if (gateSpriteFilled) gateSpriteFilled->SetEnabled(true);
        return;
    }
    if (!flash) {
        ShowOffered();
        return;
    }
    qv::Ref<EventTriggerProxy> self(this);
    qv::SequenceHandle seq = qv::Tweens::NewSequence();
    // The cover brightens for 0.02 seconds, the picture changes at the peak where the flash hides
    // the switch, and the flash fades over 0.18 seconds. The tower and its order id are already
    // set before this, so only the look lags behind.
    seq.SetId("Flash").SetTarget(&gameObject());
    seq.Append(MixTween(1, 0.02f).SetEase(qv::Ease::OutSine))
        .AppendCallback([self] {
            if (!self) return;
            self->ShowOffered();
            if (self->gateSpriteFilled) self->gateSpriteFilled->SetEnabled(true);
        })
        .Append(MixTween(0, 0.18f).SetEase(qv::Ease::InSine));
}

// True only when the spawner has been told to pick the tower up. Grabbing a waiting tower again
// also answers false, though the drag goes on.
bool EventTriggerProxy::PickTower(const qv::PointerEventData*) {
    if (locked) {
        qv::Log::Info("Cant pick tower, locked");
        return false;
    }
    qv::Button* button = ButtonComponent();
    if (button && !button->enabled()) {
        qv::Log::Info("Cant pick tower, button not enabled");
        return false;
    }
    if (drop) {
        const float dst = Distance(dropPos, InputUtils::WorldMousePosition());
        qv::Log::Info("dst = " + std::to_string(dst));
        // A press near the spot where the finger was lifted takes the drag up again. One farther
        // away leaves the drop waiting, and Update decides about it.
        if (dst < REGRAB_DISTANCE) {
            dropTime = 0;
            drag = true;
            drop = false;
        }
        return false;
    }
    if (drag) return false;
    GameManager* gm = GameManager::instance.get();
    if (gm && (gm->restartButtonLockTimer > 0 || gm->buildTowerButtonLockTime > 0)) {
        qv::Log::Info("naciskasz a wieze zakolejkowane wracaja");
        return false;
    }
    drag = true;
    qv::Log::Info("picked  tower " + (towerPrefab ? towerPrefab->name : std::string("none")));
    if (towerSpawnerPro && towerPrefab) {
        towerSpawnerPro->PickTower(*this, towerPrefab, towerOrderId);
        // The disabled button refuses a second pick until ReturnTower or ShowOffered enables it
        // again.
        if (button) button->SetEnabled(false);
        if (gm) gm->UpdateControlsTip(true);
        return true;
    }
    if (towerImage) towerImage->SetEnabled(false);
    return false;
}

void EventTriggerProxy::PlaceTower(const qv::PointerEventData&) {
    // A refused pick is still followed by a pointer release, which ends here.
    if (!drag) {
        qv::Log::Info("No draging but got drop?");
        return;
    }
    if (!TouchConfirmsDrop()) {
        PlaceTower(false);
        return;
    }
    // The tower is not placed yet: drag turns into drop, and Update places it or resumes the drag.
    drag = false;
    drop = true;
    dropPos = InputUtils::WorldMousePosition();
}

void EventTriggerProxy::PlaceTower(bool forceReturn) {
    // The gesture is cleared before the spawner is called, so whatever it does with this button
    // finds no drag under way.
    dropTime = 0;
    drag = false;
    drop = false;
    if (towerSpawnerPro && towerPrefab) towerSpawnerPro->PlaceTower(*this, towerPrefab, forceReturn);
}

// Places on a given tile without a drag having to come first, and answers the spawner's verdict,
// or NotOffered when there is no spawner or tower.
PlaceRefusal EventTriggerProxy::PlaceTowerOn(Tile* tile) {
    dropTime = 0;
    drag = false;
    drop = false;
    if (!towerSpawnerPro || !towerPrefab) return PlaceRefusal::NotOffered;
    return towerSpawnerPro->DropOn(*this, towerPrefab, tile);
}

void EventTriggerProxy::Update() {
    const float dt = qv::Time::deltaTime();
    const bool imageShown = towerImage && towerImage->enabled() && towerImage->gameObject().activeInHierarchy();
    // Each shake uses up one of repeatToDisable, and at zero both shake and flare stop. After
    // Restart there are ten shakes, and the first comes in the first frame the tower is shown
    // unlocked, because the time left starts at 0.
    if (!locked && imageShown && repeatToDisable > 0) {
        timeToShakeLeft -= dt;
        if (timeToShakeLeft <= 0) {
            timeToShakeLeft = timeToShake;
            --repeatToDisable;
            qv::Transform& image = towerImage->transform();
            shake_.Kill();
            // The picture is set upright between two shakes, so that a punch cut short does not
            // leave a tilt for the next one to start from.
            image.SetLocalEulerAngles({0, 0, 0});
            shake_ = qv::Tweens::PunchRotation(image, {0, 0, 13}, 1, 4, 0.5f);
        }
        ShowFlare(true);
    } else {
        ShowFlare(false);
    }

    if (!TouchConfirmsDrop()) return;
    if (drop) {
        dropTime += dt;
        // A waiting drop ends in one of three ways: the time runs out and the tower is placed, a
        // touch far from the spot places it at once, or a touch nearby resumes the drag.
        if (dropTime >= DROP_CONFIRM_TIME) {
            PlaceTower(false);
        } else if (IsTouching()) {
            if (Distance(dropPos, InputUtils::WorldMousePosition()) >= REGRAB_DISTANCE) {
                PlaceTower(false);
            } else {
                dropTime = 0;
                drag = true;
                drop = false;
            }
        }
    } else if (drag && !IsTouching()) {
        // Catches a finger lifted without a pointer release reaching this button, and starts the
        // same wait as the release would.
        drag = false;
        drop = true;
        dropPos = InputUtils::WorldMousePosition();
    }
}

void EventTriggerProxy::Unlock() {
    if (!towerPrefab || !locked) return;
    qv::Log::Info("Unlock");
    locked = false;
    GameManager* gm = GameManager::instance.get();
    // A cover that opens within the first 0.7 seconds of a level makes no sound.
    if (gm && gm->timeOnLevel > 0.7f) ControlsSounds::PlayCover();

    qv::Ref<EventTriggerProxy> self(this);
    qv::SequenceHandle flash = qv::Tweens::NewSequence();
    flash.SetId("PokrywaFlash").SetTarget(&gameObject());
    flash.Append(MixTween(1, 0.02f).SetEase(qv::Ease::OutSine))
        .Append(MixTween(0, 0.18f).SetEase(qv::Ease::InSine));

    if (!gateSpriteFilled) return;
    qv::Transform& cover = gateSpriteFilled->transform();
    const qv::Vec3 p = gateSpritePos;
    qv::SequenceHandle move = qv::Tweens::NewSequence();
    move.SetId("PokrywaMove").SetTarget(&cover.gameObject());
    // The cover hops up by 0.5 in 0.15 seconds, then drops to 5 below its rest in 0.8, while it
    // turns, drifts 1.5 to the right and fades out. The 0.2 seconds put in front match the length
    // of the flash, 0.02 + 0.18, so the flight begins as the flash ends.
    move.Append(MoveAxis(cover, 1, p.y + 0.5f, 0.15f).SetEase(qv::Ease::OutSine))
        .Append(MoveAxis(cover, 1, p.y - 5, 0.8f).SetEase(qv::Ease::InSine))
        .Insert(0, qv::Tweens::Rotate(cover, {0, 0, -25}, 0.5f).SetEase(qv::Ease::InOutSine))
        .Insert(0, MoveAxis(cover, 0, p.x + 1.5f, 1.5f).SetEase(qv::Ease::OutSine))
        .Insert(0, qv::Tweens::Fade(*gateSpriteFilled, 0, 0.5f).SetEase(qv::Ease::InQuint))
        .PrependInterval(0.2f);
}

void EventTriggerProxy::Lock() {
    if (!towerPrefab || locked) return;
    locked = true;
    qv::TweenManager& tweens = qv::TweenManager::Current();
    // The flash and the flight are stopped first, or they would go on moving and fading the cover
    // after it is put back.
    tweens.Kill("PokrywaFlash");
    tweens.Kill("PokrywaMove");
    coverSqueeze_.Kill();
    if (!gateSpriteFilled) return;
    gateSpriteFilled->SetEnabled(true);
    qv::Transform& cover = gateSpriteFilled->transform();
    // Scale, flash, position, rotation and alpha are all put back, as the squeeze and Unlock
    // between them change each one. The new squeeze starts last, from the restored scale.
    cover.SetLocalScale(coverScale_);
    mix = 0;
    WriteCoverMix();
    cover.SetPosition(gateSpritePos);
    cover.SetEulerAngles({0, 0, 0});
    qv::Color c = gateSpriteFilled->color();
    c.a = 1;
    gateSpriteFilled->SetColor(c);
    coverSqueeze_ = Squeeze::Play(cover, 1, 0.5f, coverScale_.x, coverScale_.y);
}

void EventTriggerProxy::ReturnTower() {
    if (towerImage) towerImage->SetEnabled(true);
    if (qv::Button* b = ButtonComponent()) b->SetEnabled(true);
}

// Puts the same tower back on offer under a closed cover, where Restart forgets the tower.
void EventTriggerProxy::Reset() {
    ReturnTower();
    Lock();
}

// Changes the fields alone: the picture, the button and the cover look the same until a later call
// updates them. With no tower set, Unlock and Lock do nothing until SetTowerPrefab gives one.
void EventTriggerProxy::Restart() {
    locked = true;
    towerOrderId = 0;
    repeatToDisable = 10;
    drag = false;
    drop = false;
    towerPrefab = nullptr;
    timeToShakeLeft = 0;
    mix = 0;
    dropTime = 0;
    dropPos = {};
}

void EventTriggerProxy::ShowFlare(bool show) {
    // Update calls this each frame, so the object is switched only when its state differs.
    qv::GameObject* flare = flareObject.get();
    if (flare && flare->activeSelf() != show) flare->SetActive(show);
}

bool EventTriggerProxy::IsTouching() const {
    if (!qv::Application::isMobilePlatform()) return false;
    const qv::Input& input = qv::Input::Current();
    if (input.touchCount() == 0) return false;
    // Only the first touch counts, and an ended or cancelled one is no longer touching.
    const qv::TouchPhase phase = input.GetTouch(0).phase;
    return phase == qv::TouchPhase::Began || phase == qv::TouchPhase::Moved ||
           phase == qv::TouchPhase::Stationary;
}

qv::TweenHandle EventTriggerProxy::MixTween(float end, float duration) {
    // Reads 0 and writes nothing once the button is gone; otherwise each step stores the mix and
    // passes it to the cover's material.
    qv::Ref<EventTriggerProxy> self(this);
    return qv::Tweens::To([self] { return self ? self->mix : 0.0f; },
                          [self](float v) {
                              if (!self) return;
                              self->mix = v;
                              self->WriteCoverMix();
                          },
                          end, duration);
}
