/*
 * Checks the curves behind Easing::Evaluate as plain arithmetic, with no engine or tween running.
 * A table of known points fixes the shapes, a sweep over the enum fixes both ends, and further
 * tests cover zero duration and the two optional parameters. Those parameters change meaning with
 * the family: amplitude and period for elastic, overshoot for back, flash count and fade for
 * flash. Time is passed as a fraction of the tween, while an elastic period is in seconds and is
 * measured against the duration.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/tween/Ease.h"

using namespace qv;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Check values: the reference table's where it gives them, the others worked by hand from
// the standard curves.
const std::vector<EaseCase> kEaseCases = {
    {Ease::Linear, 0.25f, 0.25f},       {Ease::InSine, 0.5f, 0.29289f},
    {Ease::OutSine, 0.25f, 0.38268f},   {Ease::InOutSine, 0.25f, 0.14645f},
    {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.25f, 0.4375f},
    {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.25f, 0.57813f},
    {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},{Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.25f, 0.76270f},  {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},{Ease::InCirc, 0.5f, 0.13397f},
    {Ease::OutCirc, 0.25f, 0.66144f},   {Ease::InOutCirc, 0.25f, 0.06699f},
    {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InBounce, 0.5f, 0.234375f},  {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
    {Ease::OutElastic, 0.1f, 1.8461f},  {Ease::OutElastic, 0.25f, 0.7008f},
    {Ease::InElastic, 0.9f, 0.34614f},  {Ease::InElastic, 0.75f, -0.12238f},
    {Ease::InOutElastic, 0.25f, 0.025797f}, {Ease::InOutElastic, 0.6f, 1.17632f},
};

TEST(EaseTest, EveryEaseMatchesItsCheckValues) {
    for (const auto& c : kEaseCases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, 1.0f), c.expected, 1e-4f)
            << Easing::Name(c.ease) << " at t = " << c.t;
}

// The sweep needs the enum to run without gaps from 0 and to end at InOutFlash; an ease added
// after that one would not be covered.
TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i <= static_cast<int>(Ease::InOutFlash); ++i) {
        auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(ease, 0, 1), 0, 1e-6f) << Easing::Name(ease);
        EXPECT_NEAR(Easing::Evaluate(ease, 1, 1), 1, 1e-6f) << Easing::Name(ease);
    }
}

// A fraction of 0 would give 0 on InQuad, so the zero duration has to win over t.
TEST(EaseTest, ZeroDurationEvaluatesToTheEnd) {
    EXPECT_EQ(Easing::Evaluate(Ease::InQuad, 0, 0), 1);
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 0), 1);
}

// The decay 2^(-10t) pulls the peak ahead of the sine's own crest: the sine reaches 1 near t =
// 0.105, but the product is largest near 0.0897.
TEST(EaseTest, OutElasticOvershootsToItsPeakWithTheDefaultAmplitude) {
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.0897f, 1), 1.8673f, 1e-3f);
    for (float t = 0.01f; t < 1; t += 0.01f)
        EXPECT_LE(Easing::Evaluate(Ease::OutElastic, t, 1), 1.8674f) << t;
}

TEST(EaseTest, OutElasticPeriodIsInSecondsOfTheDuration) {
    // 0.6 s of a 2 s tween is the default 0.3 of the duration.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f, 2, kDefaultOvershoot, 0.6f),
                Easing::Evaluate(Ease::OutElastic, 0.1f, 1), 1e-5f);
    // Over a 1 s duration the same 0.6 s spans twice the default share of the tween, so the curve
    // must differ.
    EXPECT_NE(Easing::Evaluate(Ease::OutElastic, 0.1f, 1, kDefaultOvershoot, 0.6f),
              Easing::Evaluate(Ease::OutElastic, 0.1f, 1));
}

// The usual shift takes asin(1 / a), which has no value for a < 1, so an amplitude of 0.5 is
// raised to 1 first.
TEST(EaseTest, OutElasticWithAnAmplitudeBelowOneUsesOneAndAQuarterPeriodShift) {
    // a = 1, s = 0.075: 2^-1 · sin(0.025 · 2π / 0.3) + 1 = 0.5 · sin(π/6) + 1.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.1f, 1, 0.5f), 1.25f, 1e-5f);
}

TEST(EaseTest, BackUsesTheGivenOvershoot) {
    // s = 0: t² · t.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 1, 0), 0.125f, 1e-6f);
}

struct FlashCase {
    Ease ease;
    // Passed in the overshoot slot; the period slot then carries the strength of the fade, not a
    // length in seconds.
    float flashes;
    float period;
    float t;
    float expected;
};

TEST(EaseTest, FlashFamilyFollowsTheTriangleWaveAndItsFade) {
    const std::vector<FlashCase> cases = {
        {Ease::Flash, 2, 0, 0.25f, 0.5f},    {Ease::Flash, 2, 0, 0.5f, 1},
        {Ease::Flash, 2, 0, 0.75f, 0.5f},    {Ease::Flash, 2, 0, 1, 0},
        {Ease::Flash, 2.9f, 0, 0.75f, 0.5f}, // the count is truncated
        {Ease::InFlash, 2, 0, 0.25f, 0.25f}, {Ease::OutFlash, 2, 0, 0.25f, 0.75f},
        {Ease::InOutFlash, 2, 0, 0.125f, 0.125f},
        {Ease::Flash, 4, -1, 0.1f, 0.2f},    {Ease::Flash, 4, 1, 0.1f, 0.2f},
        {Ease::Flash, 4, 0.5f, 0.6f, 0.2f},  {Ease::Flash, 3, 0.5f, 0.25f, 0.958333f},
        {Ease::Flash, 3, 0.5f, 0.5f, 1},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, 1, c.flashes, c.period), c.expected, 1e-5f)
            << Easing::Name(c.ease) << " N=" << c.flashes << " P=" << c.period << " t=" << c.t;
}

// The defaults must give a curve that ends at 1, unlike an even flash count, which ends at 0.
TEST(EaseTest, FlashFamilyWithDefaultsBehavesAsTheMatchingPlainEase) {
    const std::vector<std::pair<Ease, Ease>> pairs = {{Ease::Flash, Ease::Linear},
                                                      {Ease::InFlash, Ease::InQuad},
                                                      {Ease::OutFlash, Ease::OutQuad},
                                                      {Ease::InOutFlash, Ease::InOutQuad}};
    for (auto [flash, plain] : pairs)
        for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.95f})
            EXPECT_NEAR(Easing::Evaluate(flash, t, 1), Easing::Evaluate(plain, t, 1), 1e-6f)
                << Easing::Name(flash) << " t=" << t;
}

} // namespace
