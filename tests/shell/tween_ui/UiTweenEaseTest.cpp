/*
 * Checks single points on the shell's easing curves against stored values, then the lookup that
 * turns a type number into a curve. The table at INSTANTIATE_TEST_SUITE_P feeds one EaseCase at a
 * time to the MatchReference body, so a new sample needs only a new row. The lookup test compares
 * function addresses and computes no curve.
 */
#include <gtest/gtest.h>

#include "src/shell/tween/TweenUI.h"

namespace {

using E = shell::UiTweenEases;

struct EaseCase {
    const char* name;
    // A plain function pointer: static functions fit here, a lambda with captures does not.
    float (*ease)(float);
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchReference) {
    const EaseCase& c = GetParam();
    // The tolerance allows a few float roundings near 1, yet still tells the expo end value
    // 0.9990234 from 1. The message names the row because GoogleTest numbers the cases by default.
    EXPECT_NEAR(c.ease(c.t), c.expected, 2e-6f) << c.name << " at " << c.t;
}

// In-out curves are sampled in either half: inOutQuad gives 0.125 at 0.25 and 0.875, which is 1 -
// 0.125, at 0.75. The inOutBounce pair sits just below and on the midpoint, so a jump where the
// halves meet would fail. Spring at 2 must give 1, the same as at 1.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseValues,
    ::testing::Values(
        EaseCase{"linear", E::linear, 0.3f, 0.3f}, EaseCase{"clerp", E::clerp, 0.7f, 0.7f},
        EaseCase{"spring0", E::spring, 0.0f, 0.0f}, EaseCase{"spring1", E::spring, 1.0f, 1.0f},
        EaseCase{"springClamp", E::spring, 2.0f, 1.0f},
        EaseCase{"inQuad", E::easeInQuad, 0.5f, 0.25f}, EaseCase{"outQuad", E::easeOutQuad, 0.5f, 0.75f},
        EaseCase{"inOutQuad", E::easeInOutQuad, 0.25f, 0.125f}, EaseCase{"inOutQuad2", E::easeInOutQuad, 0.75f, 0.875f},
        EaseCase{"inCubic", E::easeInCubic, 0.5f, 0.125f}, EaseCase{"outCubic", E::easeOutCubic, 0.5f, 0.875f},
        EaseCase{"inOutCubic", E::easeInOutCubic, 0.75f, 0.9375f},
        EaseCase{"outQuart", E::easeOutQuart, 0.5f, 0.9375f}, EaseCase{"inOutQuart", E::easeInOutQuart, 0.25f, 0.03125f},
        EaseCase{"inQuint", E::easeInQuint, 0.5f, 0.03125f}, EaseCase{"inOutQuint", E::easeInOutQuint, 0.75f, 0.984375f},
        EaseCase{"inSine", E::easeInSine, 1.0f, 1.0f}, EaseCase{"outSine", E::easeOutSine, 0.5f, 0.70710677f},
        EaseCase{"inOutSine", E::easeInOutSine, 0.5f, 0.5f},
        // No special case at the ends of the expo eases.
        EaseCase{"inExpo0", E::easeInExpo, 0.0f, 0.0009765625f}, EaseCase{"outExpo1", E::easeOutExpo, 1.0f, 0.9990234f},
        EaseCase{"inOutExpo", E::easeInOutExpo, 0.5f, 0.5f},
        EaseCase{"inCirc", E::easeInCirc, 1.0f, 1.0f}, EaseCase{"inOutCirc", E::easeInOutCirc, 0.5f, 0.5f},
        EaseCase{"inBounce0", E::easeInBounce, 0.0f, 0.0f}, EaseCase{"inBounce1", E::easeInBounce, 1.0f, 1.0f},
        EaseCase{"outBounceMid", E::easeOutBounce, 0.5f, 0.765625f},
        EaseCase{"inOutBounceLow", E::easeInOutBounce, 0.4999999f, 0.5f},
        EaseCase{"inOutBounceHigh", E::easeInOutBounce, 0.5f, 0.5f},
        EaseCase{"inBack", E::easeInBack, 0.5f, -0.0876975f}, EaseCase{"outBack", E::easeOutBack, 0.5f, 1.0876975f},
        EaseCase{"inOutBack", E::easeInOutBack, 0.25f, -0.0996818f},
        EaseCase{"inElastic0", E::easeInElastic, 0.0f, 0.0f}, EaseCase{"outElastic1", E::easeOutElastic, 1.0f, 1.0f},
        EaseCase{"outElasticMid", E::easeOutElastic, 0.5f, 1.0156250f},
        EaseCase{"inOutElastic1", E::easeInOutElastic, 1.0f, 1.0f}, EaseCase{"inOutElastic0", E::easeInOutElastic, 0.0f, 0.0f},
        EaseCase{"inOutElasticMid", E::easeInOutElastic, 0.5f, 0.5f}));

// Types 5, 40 and -1 must all give easeInOutQuad, while 25 and 32 reach curves of their own, so a
// lookup that always fell back would fail.
TEST(EaseLookup, OutOfRangeTypesFallBackToInOutQuad) {
    EXPECT_EQ(TweenUI::Ease::Function(5), &E::easeInOutQuad);
    EXPECT_EQ(TweenUI::Ease::Function(40), &E::easeInOutQuad);
    EXPECT_EQ(TweenUI::Ease::Function(-1), &E::easeInOutQuad);
    EXPECT_EQ(TweenUI::Ease::Function(25), &E::easeOutBounce);
    EXPECT_EQ(TweenUI::Ease::Function(32), &E::easeInOutElastic);
}

} // namespace
