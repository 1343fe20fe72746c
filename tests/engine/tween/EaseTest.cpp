/*
 * Checks Evaluate against a table of curve values at five times, then its exact ends, its clamping
 * of times outside 0 to 1, and the optional parameters of the back, elastic and flash curves. The
 * first two tests loop over the same table, so a row added there is covered by both. The parameter
 * tests work from the formulas instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace engine {
namespace {

// The order of at has to match ts in MatchesReferenceValues, which pairs them by index.
struct EaseRow {
    Ease ease;
    float at[5]; // at t = 0, 0.25, 0.5, 0.75, 1
};

// Reference values from the textbook (Penner) forms of each curve.
const EaseRow kRows[] = {
    {Ease::Linear, {0.000000f, 0.250000f, 0.500000f, 0.750000f, 1.000000f}},
    {Ease::InSine, {0.000000f, 0.076120f, 0.292893f, 0.617317f, 1.000000f}},
    {Ease::OutSine, {0.000000f, 0.382683f, 0.707107f, 0.923880f, 1.000000f}},
    {Ease::InOutSine, {0.000000f, 0.146447f, 0.500000f, 0.853553f, 1.000000f}},
    {Ease::InQuad, {0.000000f, 0.062500f, 0.250000f, 0.562500f, 1.000000f}},
    {Ease::OutQuad, {0.000000f, 0.437500f, 0.750000f, 0.937500f, 1.000000f}},
    {Ease::InCubic, {0.000000f, 0.015625f, 0.125000f, 0.421875f, 1.000000f}},
    {Ease::OutCubic, {0.000000f, 0.578125f, 0.875000f, 0.984375f, 1.000000f}},
    {Ease::OutQuart, {0.000000f, 0.683594f, 0.937500f, 0.996094f, 1.000000f}},
    {Ease::InBack, {0.000000f, -0.064137f, -0.087698f, 0.182590f, 1.000000f}},
    {Ease::OutBack, {0.000000f, 0.817410f, 1.087697f, 1.064137f, 1.000000f}},
    {Ease::OutBounce, {0.000000f, 0.472656f, 0.765625f, 0.972656f, 1.000000f}},
    {Ease::OutElastic, {0.000000f, 0.911612f, 1.015625f, 1.005524f, 1.000000f}},
};

TEST(EaseTest, MatchesReferenceValues) {
    const float ts[5] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    for (const EaseRow& row : kRows)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(Evaluate(row.ease, ts[i]), row.at[i], 2e-5f) << EaseName(row.ease) << " at " << ts[i];
}

TEST(EaseTest, EndsAreExactAndInputIsClamped) {
    for (const EaseRow& row : kRows) {
        EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f) << EaseName(row.ease);
        // Compared exactly, not within a tolerance: the elastic formula with period 0.3 gives
        // about 1.0005 at t = 1, so the end can't be left to the formula.
        EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f) << EaseName(row.ease);
        EXPECT_EQ(Evaluate(row.ease, -0.5f), 0.0f) << EaseName(row.ease);
        EXPECT_EQ(Evaluate(row.ease, 1.5f), 1.0f) << EaseName(row.ease);
    }
}

TEST(EaseTest, BackOvershootIsAParameter) {
    // Overshoot 0 turns InBack into InCubic.
    EXPECT_NEAR(Evaluate(Ease::InBack, 0.5f, {0.0f}), 0.125f, 1e-6f);
    // A larger overshoot dips further below zero: t * t * ((s + 1) * t - s) at 0.3 is -0.162 for s
    // = 3 and about -0.080 for the default.
    EXPECT_LT(Evaluate(Ease::InBack, 0.3f, {3.0f}), Evaluate(Ease::InBack, 0.3f));
}

TEST(EaseTest, ElasticPeriodIsAFractionOfTheDuration) {
    // With period 0.5 the first crest comes later than with the default 0.3.
    const float p = 0.5f, s = p / 4.0f;
    const float t = 0.2f;
    // 0.25 * sin(54 degrees) + 1, about 1.202.
    const float expected = std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 6.2831853f / p) + 1.0f;
    EXPECT_NEAR(Evaluate(Ease::OutElastic, t, {1.0f, p}), expected, 1e-5f);
    // Amplitudes below 1 count as 1.
    EXPECT_NEAR(Evaluate(Ease::OutElastic, t, {0.2f, p}), expected, 1e-5f);
}

TEST(EaseTest, FlashFollowsItsFormula) {
    // 1 - (1 - t)^p * |cos(pi * a * t / 2)| with a = 15, p = 1.
    const float ts[] = {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 1.0f};
    // At 0.1 this is 1 - 0.9 * |cos(135 degrees)| = 0.363604. At 0.25 amplitudes 15 and 1 give the
    // same value, as cos(337.5 degrees) equals cos(22.5 degrees); the check of the defaults below
    // therefore expects 0.307090 again.
    const float expected[] = {0.0f, 0.363604f, 0.307090f, 0.646447f, 0.904329f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(Evaluate(Ease::InOutFlash, ts[i], {15.0f, 1.0f}), expected[i], 2e-5f) << ts[i];
    // Defaults: amplitude 1, power 1.
    EXPECT_NEAR(Evaluate(Ease::InOutFlash, 0.25f), 0.307090f, 2e-5f);
}

} // namespace
} // namespace engine
