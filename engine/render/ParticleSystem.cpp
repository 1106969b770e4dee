/*
 * Emits, moves and draws short-lived particles. Update and the prewarm loop in Play both go
 * through Simulate, which ages the living particles, then fires bursts, then pays out the steady
 * emission, and last handles the end of the loop. Collect turns what is alive into draw commands.
 * Stop only ends emission, so ageing goes on in later steps.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SortingLayers.h"

namespace qv {
namespace {

// Float steps add up to a hair under a whole particle; this keeps 10 a second at 10 a second.
constexpr float kEmissionSlack = 1e-4f;

} // namespace

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Calling Play on a running system does not restart it.
    if (playing_) return;
    playing_ = true;
    playTime_ = 0;
    emissionDebt_ = 0;
    if (!prewarm) return;
    // In steps small enough that the particles spread out as they would have.
    constexpr float kStep = 0.05f;
    // Simulate multiplies by simulationSpeed, so dividing here cancels it and each step is 0.05
    // seconds of particle time: a lifetime of 1 takes about 20 steps. A short non-looping system
    // can end the loop early by clearing playing_.
    for (float t = 0; t < startLifetime && playing_; t += kStep) Simulate(kStep / std::max(simulationSpeed, 0.001f));
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit the particle is dropped, not postponed: EmitDue has already taken it off the
    // debt.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = transform().position().xy();
    // An axis of size 0 draws no random number, so changing the shape or the order of these calls
    // shifts the later values of a seeded run.
    if (shapeSize.x > 0) p.position.x += Random::Range(-shapeSize.x / 2, shapeSize.x / 2);
    if (shapeSize.y > 0) p.position.y += Random::Range(-shapeSize.y / 2, shapeSize.y / 2);
    p.velocity = {Random::Range(startVelocityMin.x, startVelocityMax.x),
                  Random::Range(startVelocityMin.y, startVelocityMax.y)};
    p.size = Random::Range(startSizeMin, startSizeMax);
    // Kept above 0 because FadeOf divides by it.
    p.lifetime = std::max(startLifetime, 0.001f);
    p.color = startColor;
    if (!sprites.empty()) p.sprite = Random::Range(0, static_cast<int>(sprites.size()));
    particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    dt *= simulationSpeed;
    if (dt <= 0) return;
    // Ageing comes before emission, so particles born in this step start at age 0 and first move
    // in the next.
    Age(dt);
    if (!playing_) return;
    float end = playTime_ + dt;
    FireBursts(playTime_, std::min(end, duration));
    EmitDue(dt);
    if (end < duration) {
        playTime_ = end;
        return;
    }
    if (!looping) {
        playing_ = false;
        return;
    }
    // The next loop starts: bursts in the part of this step past the loop's end fire too.
    playTime_ = duration > 0 ? end - duration : 0;
    FireBursts(0, playTime_);
}

void ParticleSystem::FireBursts(float from, float to) {
    // The start counts and the end does not, so a burst on the border of two steps fires once.
    for (const ParticleBurst& burst : bursts)
        if (burst.time >= from && burst.time < to) Emit(burst.count);
}

void ParticleSystem::EmitDue(float dt) {
    // Fractions carry over: at 10 a second, steps of 0.016 add 0.16 each, so the seventh reaches
    // 1.12, emits one and leaves 0.12.
    emissionDebt_ += std::max(emissionRate * emissionMultiplier, 0.0f) * dt;
    while (emissionDebt_ >= 1 - kEmissionSlack) {
        emissionDebt_ -= 1;
        EmitOne();
    }
    // The slack can leave the debt slightly below 0.
    emissionDebt_ = std::max(emissionDebt_, 0.0f);
}

void ParticleSystem::Age(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // velocityOverLifetime shifts the position without building up in the velocity, unlike
        // gravity.
        p.position += (p.velocity + velocityOverLifetime) * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

float ParticleSystem::FadeOf(const Particle& p) const {
    float share = p.age / p.lifetime;
    // Stays below 1 so that the division below is never by 0. With a start of 0.5, a share of 0.75
    // gives 0.25 / 0.5 = 0.5.
    float start = std::clamp(fadeOutStart, 0.0f, 0.999f);
    if (share <= start) return 1;
    return std::max(0.0f, (1 - share) / (1 - start));
}

void ParticleSystem::Collect(CollectContext& context) {
    SortKey key{context.layers.IndexOf(sortingLayerName), sortingOrder, transform().position().z};
    for (const Particle& p : particles_) {
        DrawCommand command;
        command.space = DrawSpace::World;
        const Sprite* look = p.sprite >= 0 && p.sprite < static_cast<int>(sprites.size()) ? sprites[p.sprite] : nullptr;
        if (look && look->texture && look->rect.width > 0) {
            // Pixel art stays whole: the sprite is drawn at the whole multiple of its own size
            // nearest to the particle's size (at least once).
            const Vec2 own = look->worldSize();
            // A size of 0.45 with a sprite 0.2 wide gives floor(2.25 + 0.5) = 2. The width alone
            // decides, and the height takes the same factor to keep the proportions.
            const float scale = std::max(1.0f, std::floor(p.size / own.x + 0.5f));
            const float width = own.x * scale, height = own.y * scale;
            command.rect = {p.position.x - width / 2, p.position.y - height / 2, width, height};
            command.texture = look->texture;
            command.source = look->rect;
        } else {
            command.rect = {p.position.x - p.size / 2, p.position.y - p.size / 2, p.size, p.size};
        }
        command.color = p.color;
        if (fadeOut) command.color.a *= FadeOf(p);
        context.queue.Add(key, std::move(command));
    }
}

} // namespace qv
