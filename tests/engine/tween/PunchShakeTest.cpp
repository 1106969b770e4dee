/*
 * Covers punch and shake motions at two levels. The WaypointPlan tests check the planned offsets
 * and segment durations without an engine, while the fixture tests play the resulting tweens on
 * transforms and sample them at segment boundaries. Offsets are relative to a rest value that the
 * tween reads when it starts, and a plan's last offset is zero so that the target settles back
 * there. Shakes draw from a random generator, so their tests check lengths, axes and repeatability
 * instead of exact points.
 */
#include <cmath>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/WaypointPlan.h"

using namespace qv;
using qv::testing::TweenFixture;

namespace {

TEST(WaypointPlanTest, PunchOfHalfASecondHasFiveGrowingSwings) {
    struct Case {
        float elasticity;
        std::vector<float> xs;
    };
    // Ten swings a second over 0.5 s give 5 segments. The strength drops by a fifth each time (2,
    // 1.6, 1.2, 0.8), the odd swings point backwards and are scaled by the elasticity, and the
    // last is forced to 0. At 0.5 the second swing is -1.6 · 0.5 = -0.8.
    const std::vector<Case> cases = {{1, {2, -1.6f, 1.2f, -0.8f, 0}},
                                     {0.5f, {2, -0.8f, 1.2f, -0.4f, 0}},
                                     {0, {2, 0, 1.2f, 0, 0}},
                                     {3, {2, -1.6f, 1.2f, -0.8f, 0}}}; // clamped to 1
    for (const auto& c : cases) {
        WaypointPlan plan = WaypointPlan::Punch({2, 0, 0}, 0.5f, 10, c.elasticity);
        ASSERT_EQ(plan.offsets.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_NEAR(plan.offsets[i].x, c.xs[i], 1e-5f) << "e=" << c.elasticity << " i=" << i;
            // Segment lengths grow as 1, 2, 3, 4, 5 parts of 15, so the swings slow down as they
            // weaken.
            EXPECT_NEAR(plan.durations[i], 0.5 * (i + 1) / 15, 1e-9) << i;
        }
    }
}

// 10 · 0.1 gives a single segment, which is raised to 2; 3 · 1.0 is already above that minimum.
TEST(WaypointPlanTest, ShortPunchesStillSwingTwice) {
    EXPECT_EQ(WaypointPlan::Punch({1, 0, 0}, 0.1f, 10).offsets.size(), 2u);
    EXPECT_EQ(WaypointPlan::Punch({1, 0, 0}, 1.0f, 3).offsets.size(), 3u);
}

TEST(WaypointPlanTest, ShakeFadesItsKicksAndEndsAtRest) {
    RandomGenerator random(7);
    WaypointPlan plan = WaypointPlan::Shake(2, 1, 10, 90, true, random);
    ASSERT_EQ(plan.offsets.size(), 10u);
    // The loop leaves out the last offset, which is the return to rest and not a kick of 2 - 0.2 ·
    // 9 = 0.2.
    for (size_t i = 0; i + 1 < plan.offsets.size(); ++i)
        EXPECT_NEAR(plan.offsets[i].Length(), 2 - 0.2f * i, 1e-4f) << i;
    EXPECT_EQ(plan.offsets.back(), Vec3{});
    // With the fade the ten segments grow as 1 to 10 parts of 55, and together they still fill the
    // whole second.
    EXPECT_NEAR(plan.durations[9], 1 * 10 / 55.0, 1e-9);
    EXPECT_NEAR(plan.TotalDuration(), 1, 1e-9);
}

// Without the fade, 0.5 s at ten kicks a second is 5 equal segments of 0.1 s.
TEST(WaypointPlanTest, ShakeWithoutFadeKeepsItsStrengthAndEvenSegments) {
    RandomGenerator random(7);
    WaypointPlan plan = WaypointPlan::Shake(2, 0.5f, 10, 45, false, random);
    ASSERT_EQ(plan.offsets.size(), 5u);
    for (size_t i = 0; i + 1 < plan.offsets.size(); ++i) {
        EXPECT_NEAR(plan.offsets[i].Length(), 2, 1e-4f) << i;
        EXPECT_NEAR(plan.durations[i], 0.1, 1e-9) << i;
    }
}

TEST(WaypointPlanTest, ShakeWithNoRandomnessKicksBackAndForthOnOneLine) {
    RandomGenerator random(3);
    WaypointPlan plan = WaypointPlan::Shake(1, 1, 10, 0, false, random);
    // Each kick is the exact opposite of the one before. The loop stops two short of the end so
    // that no pair includes the final return to rest.
    for (size_t i = 0; i + 2 < plan.offsets.size(); ++i) {
        Vec3 a = plan.offsets[i], b = plan.offsets[i + 1];
        EXPECT_NEAR(a.x + b.x, 0, 1e-4f) << i;
        EXPECT_NEAR(a.y + b.y, 0, 1e-4f) << i;
        EXPECT_NEAR(a.z, 0, 1e-6f) << i;
    }
}

TEST(WaypointPlanTest, VectorShakeKeepsToItsAxes) {
    RandomGenerator random(11);
    WaypointPlan plan = WaypointPlan::Shake(Vec3{0, 3, 0}, 1, 10, 90, true, random);
    for (size_t i = 0; i + 1 < plan.offsets.size(); ++i) {
        EXPECT_FLOAT_EQ(plan.offsets[i].x, 0) << i;
        EXPECT_FLOAT_EQ(plan.offsets[i].z, 0) << i;
        // The kicks change sign along the axis, so the fade is checked on the size alone: 3, 2.7,
        // 2.4 and so on.
        EXPECT_NEAR(std::abs(plan.offsets[i].y), 3 - 0.3f * i, 1e-4f) << i;
    }
}

TEST(WaypointPlanTest, ShakeDrawsFromTheGivenGenerator) {
    // Drawing advances a generator, so the repeat needs a second one with the same seed and cannot
    // reuse the first.
    RandomGenerator a(5), b(5), c(6);
    auto first = WaypointPlan::Shake(1, 1, 10, 90, true, a).offsets;
    EXPECT_EQ(first, WaypointPlan::Shake(1, 1, 10, 90, true, b).offsets);
    EXPECT_NE(first, WaypointPlan::Shake(1, 1, 10, 90, true, c).offsets);
}

using PunchTweenTest = TweenFixture;

TEST_F(PunchTweenTest, PunchPositionPassesItsWayPointsAndEndsExactlyAtRest) {
    GameObject* go = GameObject::Create("go");
    go->transform().SetLocalPosition({2, 3, 0});
    TweenHandle h = Tweens::PunchPosition(go->transform(), {1, 0, 0}, 0.5f);
    EXPECT_NEAR(h.Duration(), 0.5, 1e-6);
    // OutQuad at 0.5 is 0.75, so x is 2 + 0.75 = 2.75.
    Step(0.5f / 30); // half the first segment, eased OutQuad
    EXPECT_NEAR(go->transform().localPosition().x, 2.75f, 1e-4f);
    Step(0.5f / 30);
    EXPECT_NEAR(go->transform().localPosition().x, 3, 1e-4f);
    // The second swing is 1 - 1/5 = 0.8 backwards, which puts x at 2 - 0.8 = 1.2.
    Step(0.5f * 2 / 15); // the end of the second segment (boundaries: 1/15, 3/15 of D)
    EXPECT_NEAR(go->transform().localPosition().x, 1.2f, 1e-4f);
    Step(0.5f); // past the end
    // Compared exactly: the end must be the rest itself, with no rounding left over from the
    // swings.
    EXPECT_EQ(go->transform().localPosition(), (Vec3{2, 3, 0}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(PunchTweenTest, PunchReadsItsRestAfterTheDelayAndSnapsWhenAsked) {
    GameObject* go = GameObject::Create("go");
    Tweens::PunchPosition(go->transform(), {1, 0, 0}, 0.5f, 10, 1, true).SetDelay(0.25f);
    // Moved after the tween was made but before its delay ends, so this is the rest it must pick
    // up.
    go->transform().SetLocalPosition({10.5f, 0, 0});
    Step(0.25f); // starts here, at its rest
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10) << "10.5 rounds to even";
    Step(0.5f / 30);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 11) << "11.25 rounds down";
}

TEST_F(PunchTweenTest, PunchRotationAndScaleSettleBack) {
    GameObject* go = GameObject::Create("go");
    go->transform().SetLocalScale({2, 2, 2});
    Tweens::PunchScale(go->transform(), {0.5f, 0.5f, 0}, 0.4f);
    Tweens::PunchRotation(go->transform(), {0, 0, 30}, 0.4f);
    Step(0.04f); // the first way point: 4 segments of 0.4 · {1, 2, 3, 4} / 10
    EXPECT_NEAR(go->transform().localScale().x, 2.5f, 1e-4f);
    EXPECT_NEAR(go->transform().localEulerAngles().z, 30, 1e-3f);
    // Thirty frames are 0.5 s, more than the 0.36 s that remain.
    Steps(30, 1.0f / 60);
    EXPECT_EQ(go->transform().localScale(), (Vec3{2, 2, 2}));
    // An angle at rest may read as just below 360 instead of 0; the remainder folds both to about
    // 0.
    EXPECT_NEAR(std::remainder(go->transform().localEulerAngles().z, 360.0f), 0, 1e-4f);
}

using ShakeTweenTest = TweenFixture;

TEST_F(ShakeTweenTest, ShakePositionWandersThenReturnsToTheStart) {
    GameObject* go = GameObject::Create("go");
    go->transform().SetLocalPosition({5, 5, 0});
    // The duration comes first here, then the strength, while WaypointPlan::Shake takes the
    // strength first. This is a 1 s shake of strength 0.5.
    TweenHandle h = Tweens::ShakePosition(go->transform(), 1, 0.5f);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {
        Step(1.0f / 60);
        farthest = std::max(farthest, Distance(go->transform().localPosition(), {5, 5, 0}));
        EXPECT_LE(Distance(go->transform().localPosition(), {5, 5, 0}), 0.5f + 1e-4f);
    }
    // Guards against a shake that never moves, which would pass the upper limit above.
    EXPECT_GT(farthest, 0.2f);
    EXPECT_EQ(go->transform().localPosition(), (Vec3{5, 5, 0}));
    EXPECT_FALSE(h.IsActive());
}

// Each run gets its own engine inside the fixture's. GameObject::Create and Tweens take no engine
// argument, so the seed can matter only if they use the inner one.
TEST_F(ShakeTweenTest, ShakeIsRepeatableFromTheEngineSeed) {
    auto playOnce = [](uint64_t seed) {
        Engine engine{EngineOptions{.seed = seed, .logToStderr = false, .readEnvironment = false}};
        HeadlessRunner runner(engine);
        GameObject* go = GameObject::Create("go");
        Tweens::ShakeRotation(go->transform(), 0.5f, Vec3{0, 0, 20});
        // Sampled 0.1 s into a 0.5 s shake; once it had ended, both seeds would read the same
        // rest.
        runner.StepFrame(0.1f);
        return go->transform().localEulerAngles().z;
    };
    EXPECT_FLOAT_EQ(playOnce(9), playOnce(9));
    EXPECT_NE(playOnce(9), playOnce(10));
}

} // namespace
