#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Vector.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace qv {

// A burst: `count` particles at `time` seconds after the system starts playing.
struct ParticleBurst {
    float time = 0;
    int count = 0;
};

// Little particles, simulated in world space (each one keeps the world position it was born at,
// moves with its velocity and gravity) and drawn as solid squares, or as one of `sprites` picked
// at random when there are any. Randomness comes from the engine's generator, so a fixed seed
// gives the same particles every run.
class ParticleSystem : public Drawable {
public:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float size = 0;
        float age = 0;
        float lifetime = 1;
        Color color;
        int sprite = -1; // index into `sprites`; -1 draws a solid square
    };

    // Settings, all in world units and seconds.
    float emissionRate = 10;        // particles a second while playing
    float emissionMultiplier = 1;   // scales emissionRate (effects turn it up and down)
    float startSizeMin = 0.05f;
    float startSizeMax = 0.1f;
    float startLifetime = 1;
    Color startColor = Color::white();
    // Particles are born at a random point of this box, centred on the object (0 x 0: at it).
    Vec2 shapeSize{0, 0};
    // Looks to draw instead of squares: each particle takes one, tinted by its colour and drawn
    // at the whole multiple of the sprite's own size nearest to the particle's `size`.
    std::vector<const Sprite*> sprites;
    Vec2 startVelocityMin{-0.5f, 0.5f}; // each axis drawn between min and max
    Vec2 startVelocityMax{0.5f, 1.5f};
    Vec2 velocityOverLifetime{0, 0};    // added to every particle's own motion
    float gravity = 0;                  // world units a second squared, downwards
    float simulationSpeed = 1;
    bool fadeOut = true;                // alpha falls to 0 over each particle's life
    float fadeOutStart = 0;             // ... beginning at this share of the life (0 to 1)
    bool prewarm = false;               // Play starts as if one particle lifetime had passed
    int maxParticles = 200;
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;                 // one loop, for bursts and non-looping systems
    std::vector<ParticleBurst> bursts;
    std::string sortingLayerName = "Efects";
    int sortingOrder = 0;

    void Play();
    void Stop();  // no new particles; the living ones finish
    void Clear(); // removes every living particle
    bool isPlaying() const { return playing_; }
    // Emits `count` particles at once (bounded by maxParticles).
    void Emit(int count);
    // Advances the simulation by `dt` seconds of game time (Update calls it with deltaTime).
    void Simulate(float dt);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void Update() override;
    void Collect(CollectContext& context) override;

private:
    void EmitOne();
    void EmitDue(float dt);
    void FireBursts(float from, float to);
    void Age(float dt);
    float FadeOf(const Particle& p) const;

    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float emissionDebt_ = 0;
};

} // namespace qv
