/*
 * Update counts timeToMove down and starts a glint through MoveFlare whenever it falls below zero,
 * until MAX_GLINTS have run since the last activation. Each glint is a tween sequence of its own
 * that first moves the transform and then drives mix through WriteFlash, which writes to the
 * material or the image depending on the choice made in Start. OnEnable puts the object back at
 * the position Awake cached, so Awake has to run before it.
 */
#include "game/controls/FlareScript.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"
#include "game/controls/ReducedFlashing.h"

namespace {

const char* const kFlashMix = "_FlashMix";

} // namespace

void FlareScript::Awake() { cachedPosition = transform().localPosition(); }

void FlareScript::OnEnable() {
    repeatTimer = 0;
    KillGlints();
    // A glint killed in mid-slide leaves the object partway down. It goes back to rest here
    // because MoveFlare takes the height it finds as the one to return to.
    transform().SetLocalPosition(cachedPosition);
}

void FlareScript::Start() {
    timeToMove = timeBetween;
    if (qv::SpriteRenderer* renderer = gameObject().GetComponentInParent<qv::SpriteRenderer>()) {
        isImage = false;
        target_ = renderer;
        return;
    }
    // Interface images carry no material of their own: the flash image's alpha is the flash.
    isImage = true;
    if (flash) {
        qv::Color c = flash->color();
        c.a = 0;
        flash->SetColor(c);
    }
}

void FlareScript::Update() {
    if (!isEnabled) return;
    timeToMove -= COUNTDOWN_RATE * qv::Time::deltaTime();
    if (timeToMove >= 0) return;
    // With timeBetween at 1, a glint starts about every 1 / 0.9 = 1.11 s but lasts about 1.3 s, so
    // one still fades as the next begins. By then the jump back at 0.7 s is done, so the next
    // reads the resting height.
    timeToMove = timeBetween;
    ++repeatTimer;
    if (repeatTimer <= MAX_GLINTS) MoveFlare();
}

void FlareScript::OnDestroy() { KillGlints(); }

void FlareScript::KillGlints() {
    for (const qv::SequenceHandle& glint : glints_) glint.Kill();
    glints_.clear();
}

bool FlareScript::IsGlinting() const {
    return std::any_of(glints_.begin(), glints_.end(), [](const qv::SequenceHandle& g) { return g.IsActive(); });
}

qv::Material* FlareScript::targetMaterial() const {
    return !isImage && target_ ? &target_->material() : nullptr;
}

void FlareScript::WriteFlash(float value) {
    mix = value;
    if (isImage) {
        if (flash) {
            qv::Color c = flash->color();
            // The flash image draws past the renderer's flash strength, so it softens itself.
            c.a = value * ReducedFlashing::FlashScale();
            flash->SetColor(c);
        }
        return;
    }
    if (qv::Material* material = targetMaterial()) material->SetFloat(kFlashMix, value);
}

void FlareScript::MoveFlare() {
    // Finished sequences are dropped here, so the list holds only running glints plus the new one.
    std::erase_if(glints_, [](const qv::SequenceHandle& g) { return !g.IsActive(); });
    qv::Transform* t = &transform();
    const float y = t->localPosition().y;
    auto setY = [t](float v) {
        qv::Vec3 p = t->localPosition();
        p.y = v;
        t->SetLocalPosition(p);
    };
    auto getY = [t] { return t->localPosition().y; };
    qv::Ref<FlareScript> self(this);
    auto getMix = [self] { return self ? self->mix : 0.0f; };
    auto setMix = [self](float v) {
        if (self) self->WriteFlash(v);
    };
    qv::SequenceHandle glint = qv::Tweens::NewSequence();
    glints_.push_back(glint);
    glint.SetTarget(&gameObject());
    glint.Append(qv::Tweens::To(getY, setY, y + moveYBy, moveTime).SetEase(qv::Ease::InCubic))
        .Append(qv::Tweens::To(getY, setY, y, 0.001f))
        .Append(qv::Tweens::To(getMix, setMix, 1, 0.06f).SetEase(qv::Ease::OutSine))
        .Append(qv::Tweens::To(getMix, setMix, 0, 0.54f).SetEase(qv::Ease::InSine));
}
