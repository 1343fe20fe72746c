/*
 * Easing curves for the UI tweens: each takes the fraction of a run, normally 0 to 1, and returns
 * the eased progress, which the spring, back and elastic curves carry outside that range on the
 * way. Function turns an ease number into a pointer to one of them. Except for sine, the In-Out
 * curves work on twice the fraction and join two halves at t = 0.5, where both give 0.5. The
 * curves hold no state, so they can be called in any order.
 */
#include "src/shell/tween/UiTweenEase.h"

#include <cmath>

namespace shell {

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = 2.5949094f;  // 1.70158 * 1.525
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f;  // period / 4

float Pow2(float e) { return std::pow(2.0f, e); }
} // namespace

float UiTweenEases::linear(float t) { return t; }
float UiTweenEases::clerp(float t) { return t; }

float UiTweenEases::spring(float t) {
    // The clamp matters to pow below: past 1 the base 1 - v is negative, and with the exponent 2.2
    // the result would be NaN.
    float v = t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
    return (v + std::sin(kPi * v * (0.2f + 2.5f * v * v * v)) * std::pow(1.0f - v, 2.2f)) * (1.0f + 1.2f * (1.0f - v));
}

float UiTweenEases::easeInQuad(float t) { return t * t; }
float UiTweenEases::easeOutQuad(float t) { return -t * (t - 2.0f); }
float UiTweenEases::easeInOutQuad(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return u * u / 2.0f;
    // At t = 0.75, u is 1.5 and this gives -(0.5 * -1.5 - 1) / 2 = 0.875, the mirror of 0.125 at t
    // = 0.25.
    return -((u - 1.0f) * (u - 3.0f) - 1.0f) / 2.0f;
}

float UiTweenEases::easeInCubic(float t) { return t * t * t; }
float UiTweenEases::easeOutCubic(float t) {
    float a = t - 1.0f;
    return a * a * a + 1.0f;
}
float UiTweenEases::easeInOutCubic(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return u * u * u / 2.0f;
    float a = u - 2.0f;
    return (a * a * a + 2.0f) / 2.0f;
}

float UiTweenEases::easeInQuart(float t) { return t * t * t * t; }
float UiTweenEases::easeOutQuart(float t) {
    float a = t - 1.0f;
    // An even power loses the sign of a, so it is subtracted from 1, where the cubic and quintic
    // forms add theirs: t = 0.5 gives 1 - 0.0625 = 0.9375.
    return 1.0f - a * a * a * a;
}
float UiTweenEases::easeInOutQuart(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return u * u * u * u / 2.0f;
    float a = u - 2.0f;
    return -(a * a * a * a - 2.0f) / 2.0f;
}

float UiTweenEases::easeInQuint(float t) { return t * t * t * t * t; }
float UiTweenEases::easeOutQuint(float t) {
    float a = t - 1.0f;
    return a * a * a * a * a + 1.0f;
}
float UiTweenEases::easeInOutQuint(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return u * u * u * u * u / 2.0f;
    float a = u - 2.0f;
    return (a * a * a * a * a + 2.0f) / 2.0f;
}

float UiTweenEases::easeInSine(float t) { return 1.0f - std::cos(t * kHalfPi); }
float UiTweenEases::easeOutSine(float t) { return std::sin(t * kHalfPi); }
float UiTweenEases::easeInOutSine(float t) { return -(std::cos(kPi * t) - 1.0f) / 2.0f; }

// Starts at 2^-10, about 0.001, rather than at exactly 0; easeOutExpo ends the same amount short
// of 1.
float UiTweenEases::easeInExpo(float t) { return Pow2(10.0f * (t - 1.0f)); }
float UiTweenEases::easeOutExpo(float t) { return 1.0f - Pow2(-10.0f * t); }
float UiTweenEases::easeInOutExpo(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return Pow2(10.0f * (u - 1.0f)) / 2.0f;
    return (2.0f - Pow2(-10.0f * (u - 1.0f))) / 2.0f;
}

// Needs t no greater than 1: beyond that the root's argument is negative and the result is NaN.
float UiTweenEases::easeInCirc(float t) { return 1.0f - std::sqrt(1.0f - t * t); }
float UiTweenEases::easeOutCirc(float t) {
    float a = t - 1.0f;
    return std::sqrt(1.0f - a * a);
}
float UiTweenEases::easeInOutCirc(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return -(std::sqrt(1.0f - u * u) - 1.0f) / 2.0f;
    float a = u - 2.0f;
    return (std::sqrt(1.0f - a * a) + 1.0f) / 2.0f;
}

float UiTweenEases::easeOutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        float a = t - 1.5f / 2.75f;
        return k * a * a + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        float a = t - 2.25f / 2.75f;
        return k * a * a + 0.9375f;
    }
    float a = t - 2.625f / 2.75f;
    return k * a * a + 0.984375f;
}
float UiTweenEases::easeInBounce(float t) { return 1.0f - easeOutBounce(1.0f - t); }
float UiTweenEases::easeInOutBounce(float t) {
    if (t < 0.5f) return easeInBounce(t * 2.0f) / 2.0f;
    return easeOutBounce(t * 2.0f - 1.0f) / 2.0f + 0.5f;
}

// Negative until t = kBack / (kBack + 1), about 0.63: t = 0.5 gives 0.25 * (1.35079 - 1.70158),
// about -0.088. easeOutBack mirrors this and overshoots to about 1.088.
float UiTweenEases::easeInBack(float t) { return t * t * ((kBack + 1.0f) * t - kBack); }
float UiTweenEases::easeOutBack(float t) {
    float a = t - 1.0f;
    return a * a * ((kBack + 1.0f) * a + kBack) + 1.0f;
}
float UiTweenEases::easeInOutBack(float t) {
    float u = t * 2.0f;
    if (u < 1.0f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    float a = u - 2.0f;
    return (a * a * ((kBackInOut + 1.0f) * a + kBackInOut) + 2.0f) / 2.0f;
}

// The quarter-period shift puts the sine at -1 when t reaches 1, so the curve lands on 1. At t = 0
// the formula alone would give about -0.0005, which the first exit replaces with an exact 0.
float UiTweenEases::easeInElastic(float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    float a = t - 1.0f;
    return -Pow2(10.0f * a) * std::sin((a - kElasticShift) * kTwoPi / kElasticPeriod);
}
float UiTweenEases::easeOutElastic(float t) {
    if (t == 0.0f) return 0.0f;
    if (t == 1.0f) return 1.0f;
    return Pow2(-10.0f * t) * std::sin((t - kElasticShift) * kTwoPi / kElasticPeriod) + 1.0f;
}
float UiTweenEases::easeInOutElastic(float t) {
    if (t == 0.0f) return 0.0f;
    float u = t * 2.0f;
    if (u == 2.0f) return 1.0f;
    float a = u - 1.0f;
    if (u < 1.0f) return -Pow2(10.0f * a) * std::sin((a - kElasticShift) * kTwoPi / kElasticPeriod) / 2.0f;
    return Pow2(-10.0f * a) * std::sin((a - kElasticShift) * kTwoPi / kElasticPeriod) / 2.0f + 1.0f;
}

// The position in the table is the ease number, so 0 is linear and 3 is easeInQuad; moving an
// entry changes the curve behind every number after it. A new curve belongs at the end, with the
// upper bound of 32 raised to match. Numbers outside the table fall back to easeInOutQuad, so the
// result is never null.
float (*UiTweenEases::Function(int easeType))(float) {
    static float (*const table[])(float) = {
        linear,         clerp,           spring,         easeInQuad,      easeOutQuad,     easeInOutQuad,
        easeInCubic,    easeOutCubic,    easeInOutCubic, easeInQuart,     easeOutQuart,    easeInOutQuart,
        easeInQuint,    easeOutQuint,    easeInOutQuint, easeInSine,      easeOutSine,     easeInOutSine,
        easeInExpo,     easeOutExpo,     easeInOutExpo,  easeInCirc,      easeOutCirc,     easeInOutCirc,
        easeInBounce,   easeOutBounce,   easeInOutBounce, easeInBack,     easeOutBack,     easeInOutBack,
        easeInElastic,  easeOutElastic,  easeInOutElastic,
    };
    if (easeType < 0 || easeType > 32) return easeInOutQuad;
    return table[easeType];
}

} // namespace shell
