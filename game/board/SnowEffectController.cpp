/*
 * Drives a particle system through three values: flake size, emission and simulation speed. Awake
 * records their resting state, which Calm and the end of each gust go back to, so it has to run
 * before the others. Size takes a detour: the gust tweens only sizeMultiplier, and Update carries
 * it to the particles.
 */
#include "game/board/SnowEffectController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"

void SnowEffectController::Awake() {
    if (!snow) snow = gameObject().GetComponent<qv::ParticleSystem>();
    if (!snow) return;
    cachedSize = {snow->startSizeMin, snow->startSizeMax};
    restEmission_ = snow->emissionMultiplier;
    restSpeed_ = snow->simulationSpeed;
}

void SnowEffectController::Update() {
    if (!snow) return;
    // Scaled from the cached sizes, not the current ones, or the factor would compound with each
    // frame.
    snow->startSizeMin = cachedSize.min * sizeMultiplier;
    snow->startSizeMax = cachedSize.max * sizeMultiplier;
}

void SnowEffectController::SetSide(int x, int) {
    Calm();
    if (!snow) return;
    // Dropping the old sign first makes repeated calls harmless: a drift of -3 becomes 3 for x = 1
    // and stays -3 for x = -1.
    float speed = std::fabs(snow->velocityOverLifetime.x);
    snow->velocityOverLifetime.x = x < 0 ? -speed : speed;
}

// A level prepared in the middle of a gust (its tweens are killed with the old level's) starts
// with quiet snow.
void SnowEffectController::Calm() {
    sizeMultiplier = 1;
    if (!snow) return;
    snow->emissionMultiplier = restEmission_;
    snow->simulationSpeed = restSpeed_;
}

void SnowEffectController::TweenMovement(float delay) {
    if (!snow) return;
    // The emission and speed lambdas hold their own reference and test it on each call, as a tween
    // runs on long after this method returns.
    qv::Ref<qv::ParticleSystem> particles = snow;
    auto getSize = [this] { return sizeMultiplier; };
    auto setSize = [this](float v) { sizeMultiplier = v; };
    auto getRate = [particles] { return particles ? particles->emissionMultiplier : 0.0f; };
    auto setRate = [particles](float v) {
        if (particles) particles->emissionMultiplier = v;
    };
    auto getSpeed = [particles] { return particles ? particles->simulationSpeed : 0.0f; };
    auto setSpeed = [particles](float v) {
        if (particles) particles->simulationSpeed = v;
    };
    // The thickening returns to the snow's resting rate, so a gust that follows another before
    // it has died down does not leave the snow heavier for good.
    const float rate = restEmission_;
    const qv::Ease ease = qv::Ease::InOutSine;

    // Three sequences run side by side. Counted from the end of the delay, size settles at 2.3 s,
    // emission at 2.1 s and speed, which starts 0.6 s later, at 2.9 s.
    qv::Tweens::NewSequence()
        .AppendInterval(delay)
        .Append(qv::Tweens::To(getSize, setSize, 1.5f, 0.5f).SetEase(ease))
        .Append(qv::Tweens::To(getSize, setSize, 1.0f, 1.8f).SetEase(ease))
        .SetTarget(this);
    qv::Tweens::NewSequence()
        .AppendInterval(delay)
        .Append(qv::Tweens::To(getRate, setRate, rate * 10, 0.1f).SetEase(ease))
        .AppendInterval(0.5f)
        .Append(qv::Tweens::To(getRate, setRate, rate, 1.5f).SetEase(ease))
        .SetTarget(this);
    qv::Tweens::NewSequence()
        .AppendInterval(delay + 0.6f)
        .Append(qv::Tweens::To(getSpeed, setSpeed, 12.0f, 0.5f).SetEase(ease))
        .Append(qv::Tweens::To(getSpeed, setSpeed, restSpeed_, 1.8f).SetEase(ease))
        .SetTarget(this);
}
