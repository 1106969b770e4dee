/*
 * Runs particle systems in a test scene and compares their counts, positions and render items with
 * values worked out by hand. Time passes in two ways: RunSeconds steps the whole engine, while
 * Simulate advances one system directly. The motion and drawing tests call Stop first and then
 * Emit, because a stopped system adds no particles of its own but still accepts Emit and still
 * ages what it has. The drawing tests look at the last render queue instead of reading pixels.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/render/ParticleSystem.h"

namespace qv {
namespace {

struct ParticleScene : test::RenderTestScene {
    ParticleSystem& MakeSystem() {
        GameObject* object = GameObject::Create("Sparks");
        // Away from the origin, so that a particle born at the object can be told from one born at
        // (0, 0).
        object->transform().SetPosition({1, 2, 0});
        auto* particles = object->AddComponent<ParticleSystem>();
        particles->startLifetime = 10; // none die during these tests unless asked
        particles->maxParticles = 1000;
        return *particles;
    }
    // Calls add up: the system carries its own time on from one call to the next.
    void RunSeconds(double seconds) { HeadlessRunner(engine).RunFor(seconds); }
};

TEST(ParticleEmission, RateTimesMultiplierParticlesASecond) {
    struct Case {
        float rate, multiplier;
        double seconds;
        int expected;
    };
    // The count is rate * multiplier * seconds, rounded down: 10 * 2.5 * 2 = 50, while 7 * 0.5 =
    // 3.5 gives 3, as the fourth particle is not yet due. The lifetime of 10 s outlasts every
    // case, so no deaths lower the count.
    const Case cases[] = {{10, 1, 1, 10}, {10, 2.5f, 2, 50}, {30, 0, 1, 0}, {7, 1, 0.5, 3}};
    for (const Case& c : cases) {
        ParticleScene scene;
        ParticleSystem& particles = scene.MakeSystem();
        particles.emissionRate = c.rate;
        particles.emissionMultiplier = c.multiplier;
        scene.RunSeconds(c.seconds);
        EXPECT_EQ(particles.particleCount(), c.expected) << c.rate << " x " << c.multiplier;
    }
}

TEST(ParticleEmission, BurstsFireOncePerLoopAndRespectTheMaximum) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    // With the steady rate at zero, the counts below come from the bursts alone.
    particles.emissionRate = 0;
    particles.duration = 1;
    // Each pair is a time within the loop and a number of particles. At 0.25 s only the first has
    // fired, giving 5; at 0.75 s both have, giving 8; at 1.25 s the loop has begun again and the
    // first adds 5 more, giving 13.
    particles.bursts = {{0, 5}, {0.5f, 3}};
    scene.RunSeconds(0.25);
    EXPECT_EQ(particles.particleCount(), 5);
    scene.RunSeconds(0.5);
    EXPECT_EQ(particles.particleCount(), 8);
    scene.RunSeconds(0.5); // past 1 s: the loop starts again
    EXPECT_EQ(particles.particleCount(), 13);

    particles.maxParticles = 14;
    // With 13 alive and room for 14, only one of the ten is made.
    particles.Emit(10);
    EXPECT_EQ(particles.particleCount(), 14);
}

TEST(ParticleEmission, StopEndsEmissionClearRemovesAndLifetimeExpires) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    particles.emissionRate = 20;
    particles.startLifetime = 0.5f;
    scene.RunSeconds(1);
    // Births and deaths balance at 20 * 0.5 = 10. The tolerance of one allows for a birth or death
    // that falls right at the end of the run.
    EXPECT_NEAR(particles.particleCount(), 10, 1) << "half a second's worth alive";
    particles.Stop();
    // Longer than the lifetime of 0.5 s, so even a particle born just before Stop has expired.
    scene.RunSeconds(0.6);
    EXPECT_EQ(particles.particleCount(), 0);
    particles.Play();
    scene.RunSeconds(0.3);
    EXPECT_GT(particles.particleCount(), 0);
    // Takes effect at once, with no step needed before the count reads zero.
    particles.Clear();
    EXPECT_EQ(particles.particleCount(), 0);
}

TEST(ParticleEmission, ANonLoopingSystemStopsAfterItsDuration) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    particles.looping = false;
    particles.duration = 0.5f;
    particles.emissionRate = 10;
    scene.RunSeconds(2);
    EXPECT_FALSE(particles.isPlaying());
    // Half a second at 10 a second makes 5, and the remaining 1.5 s add none. The five are still
    // alive because the end of emission doesn't remove particles and their lifetime is 10 s.
    EXPECT_EQ(particles.particleCount(), 5);
}

TEST(ParticleMotion, SameSeedSameParticlesAndGravityPullsDown) {
    auto simulate = [](uint64_t seed) {
        ParticleScene scene;
        // Seeded before anything is emitted, because the start sizes are drawn from the engine's
        // random numbers at birth.
        scene.engine.random.Seed(seed);
        ParticleSystem& particles = scene.MakeSystem();
        particles.Stop();
        particles.gravity = 10;
        particles.startVelocityMin = particles.startVelocityMax = {0, 0};
        particles.startSizeMin = 0.1f;
        particles.startSizeMax = 0.3f;
        particles.Emit(3);
        particles.Simulate(0.5f);
        // The lambda's return type is deduced without a reference, so this copies the list. It has
        // to, because the scene and its system are gone when the lambda returns.
        return particles.particles();
    };
    auto first = simulate(3), again = simulate(3), other = simulate(4);
    ASSERT_EQ(first.size(), 3u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].size, again[i].size);
        // Simulate takes the half second as one step and changes the speed before the position:
        // the speed becomes 10 * 0.5 = 5 and the fall 5 * 0.5 = 2.5, from 2 down to -0.5. The
        // continuous formula would give a fall of 1.25, so cutting the time into smaller steps
        // changes this result.
        EXPECT_NEAR(first[i].position.y, 2 - 10 * 0.5f * 0.5f, 0.01f) << "fell under gravity";
        EXPECT_EQ(first[i].position.x, 1) << "born at the system's position";
    }
    // Shows that the equal sizes above come from the seed and not from a constant size.
    EXPECT_NE(first[0].size, other[0].size);
}

TEST(ParticleMotion, SimulationSpeedScalesTimeAndVelocityOverLifetimeMoves) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    particles.Stop();
    particles.simulationSpeed = 2;
    particles.startVelocityMin = particles.startVelocityMax = {1, 0};
    particles.velocityOverLifetime = {0, 3};
    particles.Emit(1);
    // Speed 2 turns 0.25 s into 0.5 s of particle time. The start velocity then adds 1 * 0.5 in x,
    // and velocityOverLifetime adds 3 * 0.5 = 1.5 in y: it acts as a steady extra velocity, not as
    // an acceleration.
    particles.Simulate(0.25f);
    const auto& p = particles.particles().front();
    EXPECT_NEAR(p.age, 0.5f, 1e-5);
    EXPECT_NEAR(p.position.x, 1 + 0.5f, 1e-4);
    EXPECT_NEAR(p.position.y, 2 + 1.5f, 1e-4);
}

TEST(ParticleDrawing, EachParticleIsOneSquareOnItsLayer) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    particles.Stop();
    // Equal limits take the chance out of the size, so the drawn squares can be compared with one
    // number.
    particles.startSizeMin = particles.startSizeMax = 0.2f;
    particles.Emit(4);
    scene.render().RenderFrame();
    const auto& items = scene.render().lastQueue().items();
    // Nothing else in the scene is drawn, so the queue holds the particles' items alone.
    ASSERT_EQ(items.size(), 4u);
    for (const RenderItem& item : items) {
        EXPECT_EQ(item.key.layer, SortingLayers().Find("Efects"));
        EXPECT_FLOAT_EQ(item.command.rect.width, 0.2f);
        EXPECT_FLOAT_EQ(item.command.rect.height, 0.2f);
    }
}

// With sprites each particle draws one of them, at a whole multiple of the sprite's own size
// (never a smeared in-between), tinted by its colour.
TEST(ParticleDrawing, SpriteParticlesDrawWholeMultiplesOfTheirSprite) {
    ParticleScene scene;
    const Sprite* flake = scene.SolidSprite("flake", Color::white(), 3); // 0.3 units wide
    ParticleSystem& particles = scene.MakeSystem();
    particles.Stop();
    particles.sprites = {flake};
    particles.startColor = {1, 1, 1, 0.5f};
    // Without the fade, the alpha drawn is the start colour's 0.5.
    particles.fadeOut = false;
    struct Case {
        float size, drawn;
    };
    // The multiple is size / 0.3 rounded to the nearest whole number, but at least 1. So 0.1
    // (0.33) is lifted to 1, 0.4 (1.33) gives 1, 0.5 (1.67) gives 2 and is drawn 0.6 wide, and
    // 0.95 (3.17) gives 3 and is drawn 0.9 wide.
    for (Case c : {Case{0.1f, 0.3f}, Case{0.4f, 0.3f}, Case{0.5f, 0.6f}, Case{0.95f, 0.9f}}) {
        SCOPED_TRACE(c.size);
        // Removes the particle of the case before. The new size must be set before Emit, since a
        // particle gets its size at birth.
        particles.Clear();
        particles.startSizeMin = particles.startSizeMax = c.size;
        particles.Emit(1);
        scene.render().RenderFrame();
        const auto& items = scene.render().lastQueue().items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].command.texture, flake->texture);
        EXPECT_NEAR(items[0].command.rect.width, c.drawn, 1e-5);
        EXPECT_NEAR(items[0].command.rect.height, c.drawn, 1e-5);
        EXPECT_NEAR(items[0].command.rect.x + c.drawn / 2, 1, 1e-5) << "centred on the particle";
        EXPECT_FLOAT_EQ(items[0].command.color.a, 0.5f);
    }
}

// Born anywhere in the box round the object; a prewarmed system starts as if it had run one
// lifetime already; the fade begins at its share of the life.
TEST(ParticleMotion, BoxBirthPrewarmAndLateFade) {
    ParticleScene scene;
    ParticleSystem& particles = scene.MakeSystem();
    particles.Stop();
    // The box is centred on the object at (1, 2), so births fall within x -1..3 and y 1..3.
    particles.shapeSize = {4, 2};
    particles.startVelocityMin = particles.startVelocityMax = {0, 0};
    // Enough particles that random places are all but certain to fill most of the box, which the
    // two spread checks below rely on.
    particles.Emit(200);
    float minX = 99, maxX = -99, minY = 99, maxY = -99;
    for (const ParticleSystem::Particle& p : particles.particles()) {
        minX = std::min(minX, p.position.x), maxX = std::max(maxX, p.position.x);
        minY = std::min(minY, p.position.y), maxY = std::max(maxY, p.position.y);
    }
    EXPECT_GE(minX, 1 - 2.0f);
    EXPECT_LE(maxX, 1 + 2.0f);
    EXPECT_GE(minY, 2 - 1.0f);
    EXPECT_LE(maxY, 2 + 1.0f);
    EXPECT_GT(maxX - minX, 3) << "spread over the box's width";
    EXPECT_GT(maxY - minY, 1.5f) << "and its height";

    particles.Clear();
    particles.startLifetime = 4;
    particles.emissionRate = 10;
    particles.prewarm = true;
    // Play does the prewarming, so lifetime, rate and the flag are set before it. At 10 a second
    // over 4 s, 40 particles exist without a single step.
    particles.Play();
    EXPECT_NEAR(particles.particleCount(), 40, 1) << "a lifetime's worth at once";
    float oldest = 0;
    for (const ParticleSystem::Particle& p : particles.particles()) oldest = std::max(oldest, p.age);
    // The ages are spread over the lifetime as well; 40 newborn particles would pass the count but
    // fail here.
    EXPECT_GT(oldest, 3.5f);

    particles.Stop();
    // Clears out the prewarmed particles, so that the first render item below belongs to the one
    // emitted next.
    particles.Clear();
    // A share of the life, not seconds: with a lifetime of 4 s the fade runs from age 2 to 4, so
    // at age 3 the alpha is 1 - (3 - 2) / 2 = 0.5.
    particles.fadeOutStart = 0.5f;
    particles.Emit(1);
    // Renders anew at each call, because the queue only holds what the last frame drew.
    auto alpha = [&] {
        scene.render().RenderFrame();
        return scene.render().lastQueue().items().at(0).command.color.a;
    };
    scene.RunSeconds(1); // a quarter of its life: still whole
    EXPECT_FLOAT_EQ(alpha(), 1);
    scene.RunSeconds(2); // three quarters: half way through the fade
    EXPECT_NEAR(alpha(), 0.5f, 0.02f);
}

} // namespace
} // namespace qv
