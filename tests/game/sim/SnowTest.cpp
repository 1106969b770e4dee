#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/board/SnowEffectController.h"
#include "game/level/GameManager.h"
#include "game/level/LevelCompletion.h"
#include "game/level/PlaceTower.h"
#include "game/sim/SimAction.h"
#include "game/sim/Simulator.h"
#include "tests/support/PerformActions.h"

// The snow of winter stages on the real game scene: shown on snow levels only, drifting to the
// wind's side, and swelling in a gust when a tower raises the wind.

namespace {

struct SnowRun {
    Simulator sim;
    bool opened = false;
    explicit SnowRun(const std::string& scene, const std::string& levelFile = "") : sim(Options(scene, levelFile)) {
        std::string error;
        opened = sim.Open(error);
        EXPECT_TRUE(opened) << error;
    }
    static SimOptions Options(const std::string& scene, const std::string& levelFile) {
        SimOptions options;
        options.assets = QUORVANE_ASSETS;
        options.scene = levelFile.empty() ? scene : "";
        options.levelFile = levelFile.empty() ? "" : std::string(QUORVANE_TEST_DATA) + "/levels/" + levelFile;
        return options;
    }
    void Do(const std::string& text) { PerformActions(sim, text); }
    SnowEffectController* Snow() const { return sim.Manager() ? sim.Manager()->snowEffectController.get() : nullptr; }
    qv::ParticleSystem* Particles() const { return Snow() ? Snow()->snow.get() : nullptr; }
    bool Snowing() const { return Snow() && Snow()->gameObject().activeInHierarchy(); }
};

TEST(SnowTest, WinterLevelsHaveSnowDriftingToTheWindsSideAndOtherLevelsNone) {
    struct Case {
        const char* scene;
        const char* file;
        bool snowing;
        int side; // the sign of the drift; 0 where there is no snow to look at
    };
    for (Case c : {Case{"WINTER0", "", true, 1},  // wind to the right
                   Case{"WINTER1", "", true, 1},  // wind downwards: x 0 drifts to the positive side
                   Case{"WINTER3", "", true, 1},  // wind upwards
                   Case{"", "snow_west.json", true, -1},
                   Case{"LVL0", "", false, 0},
                   Case{"SHIFT0", "", false, 0}}) {
        SCOPED_TRACE(std::string(c.scene) + c.file);
        SnowRun run(c.scene, c.file);
        ASSERT_TRUE(run.opened);
        ASSERT_TRUE(run.Snow()) << "the game scene gives the level controller its snow";
        EXPECT_EQ(run.Snowing(), c.snowing);
        if (!c.snowing) continue;
        qv::ParticleSystem* snow = run.Particles();
        ASSERT_TRUE(snow);
        EXPECT_GT(snow->particleCount(), 20) << "the snow is falling from the first frame";
        EXPECT_NE(snow->velocityOverLifetime.x, 0);
        EXPECT_EQ(snow->velocityOverLifetime.x > 0 ? 1 : -1, c.side);
        EXPECT_FLOAT_EQ(run.Snow()->sizeMultiplier, 1);
    }
}

// The snow turns off on the way from a winter stage to a level without wind, and on again (with
// the new level's side) on the way back.
TEST(SnowTest, TheSnowFollowsTheLevelInPlay) {
    SnowRun run("", "snow_west.json");
    ASSERT_TRUE(run.opened);
    ASSERT_TRUE(run.Snowing());
    run.Do("wait 1");
    ASSERT_TRUE(LevelCompletion::LoadScene("LVL0"));
    run.Do("wait 1");
    EXPECT_FALSE(run.Snowing());
    ASSERT_TRUE(LevelCompletion::LoadScene("WINTER0"));
    run.Do("wait 1");
    ASSERT_TRUE(run.Snowing());
    EXPECT_GT(run.Particles()->velocityOverLifetime.x, 0);

    // Left in the middle of a gust (the level's tweens end with it), the next level's snow is calm.
    const float rate = run.Particles()->emissionMultiplier;
    run.Snow()->TweenMovement(0);
    run.sim.RunFor(0.9);
    ASSERT_GT(run.Particles()->simulationSpeed, 2);
    ASSERT_TRUE(LevelCompletion::LoadScene("WINTER1"));
    run.sim.RunFor(0.2);
    EXPECT_FLOAT_EQ(run.Particles()->simulationSpeed, 1);
    EXPECT_FLOAT_EQ(run.Particles()->emissionMultiplier, rate);
    EXPECT_FLOAT_EQ(run.Snow()->sizeMultiplier, 1);
}

// A gust: the flakes swell to 1.5 times their size and settle, the snow thickens tenfold for a
// moment, and 0.6 s in it rushes at twelve times its speed; every part comes back to rest.
TEST(SnowTest, AGustSwellsThickensAndRushesThenSettles) {
    SnowRun run("WINTER0");
    ASSERT_TRUE(run.opened);
    SnowEffectController* snow = run.Snow();
    qv::ParticleSystem* particles = run.Particles();
    ASSERT_TRUE(snow && particles);
    const float rate = particles->emissionMultiplier;
    const float sizeMin = snow->cachedSize.min, sizeMax = snow->cachedSize.max;
    ASSERT_GT(sizeMax, 0);

    const float delay = 0.4f;
    snow->TweenMovement(delay);
    struct Sample {
        float at; // seconds after the call
        float size, emission, speed;
    };
    // In-out sine a third of the way through a tween has gone a quarter of the way.
    const Sample samples[] = {
        {0.35f, 1, 1, 1},                              // still waiting
        {delay + 0.5f, 1.5f, 10, 1},                   // at its largest; thickened; not rushing yet
        {delay + 1.1f, 1.5f - 0.5f * 0.25f, 10 - 9 * 0.25f, 12}, // rushing at its fastest
        {delay + 3.0f, 1, 1, 1},                       // all calm again
    };
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.at);
        run.sim.RunFor(s.at - now);
        now = s.at;
        EXPECT_NEAR(snow->sizeMultiplier, s.size, 0.02f);
        EXPECT_NEAR(particles->emissionMultiplier, rate * s.emission, rate * 0.1f);
        EXPECT_NEAR(particles->simulationSpeed, s.speed, 0.1f);
    }
    // New flakes are born at the swollen size (read near the peak: the sizes follow a frame late).
    snow->TweenMovement(0);
    run.sim.RunFor(0.5);
    EXPECT_GT(particles->startSizeMax, sizeMax * 1.4f);
    EXPECT_GT(particles->startSizeMin, sizeMin * 1.4f);
}

// A tower on a winter stage raises the wind and with it a gust; one gust following another before
// it has died down still leaves the snow as it was.
TEST(SnowTest, TowersRaiseGustsAndTheSnowAlwaysSettlesBack) {
    SnowRun run("WINTER0");
    ASSERT_TRUE(run.opened);
    SnowEffectController* snow = run.Snow();
    qv::ParticleSystem* particles = run.Particles();
    ASSERT_TRUE(snow && particles);
    const float rate = particles->emissionMultiplier;

    GameManager* gm = run.sim.Manager();
    ASSERT_EQ(PlaceTower(0, 0).Execute(*gm), PlaceTower::Refusal::None);
    float highest = 0;
    for (int i = 0; i < 60 && highest < rate * 9; ++i) {
        run.sim.RunFor(0.05);
        highest = std::max(highest, particles->emissionMultiplier);
    }
    EXPECT_GT(highest, rate * 9) << "the tower's wind thickens the snow";
    run.sim.Settle();

    snow->TweenMovement(0);
    run.sim.RunFor(0.3);
    snow->TweenMovement(0);
    run.sim.RunFor(4);
    EXPECT_NEAR(particles->emissionMultiplier, rate, 1e-4f);
    EXPECT_NEAR(particles->simulationSpeed, 1, 1e-4f);
    EXPECT_NEAR(snow->sizeMultiplier, 1, 1e-4f);
}

} // namespace
