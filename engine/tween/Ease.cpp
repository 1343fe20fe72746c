/*
 * Turns linear progress into eased progress, with one formula per curve and no state kept between
 * calls. Evaluate first brings t into [0, 1], then computes the curve in place or hands over to a
 * helper for bounce and elastic. NaN parameters are replaced by defaults just before use, so a
 * caller can set one and leave the other.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

float OrDefault(float value, float fallback) { return std::isnan(value) ? fallback : value; }

// Four parabolas of equal steepness that meet at 1. Since n equals d * d, the first reaches 1 at t
// = 1 / d; the second has its low point, 0.75, at 1.5 / d and is back at 1 at 2 / d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t, float amplitude, float period) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (period <= 0.0f) period = kDefaultElasticPeriod;
    float shift;
    // asin needs an argument of at most 1, so smaller amplitudes are raised to 1, where the other
    // branch would also give period / 4. The shift makes the sine -1 / amplitude at t = 0, so the
    // curve starts from 0.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        shift = period / 4.0f;
    } else {
        shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
}

} // namespace

float Evaluate(Ease ease, float t, EaseParams params) {
    if (!(t > 0.0f)) t = 0.0f; // also maps NaN to the start
    if (t > 1.0f) t = 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return t >= 1.0f ? 1.0f : 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InBack: {
        const float s = OrDefault(params.overshootOrAmplitude, kDefaultBackOvershoot);
        // Dips below 0 before rising: with s = 1.70158, t = 0.5 gives 0.25 * (1.35079 - 1.70158),
        // about -0.088.
        return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
        const float s = OrDefault(params.overshootOrAmplitude, kDefaultBackOvershoot);
        const float u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::OutBounce: return OutBounce(t);
    case Ease::OutElastic:
        return OutElastic(t, OrDefault(params.overshootOrAmplitude, 1.0f),
                          OrDefault(params.period, kDefaultElasticPeriod));
    case Ease::InOutFlash: {
        const float amplitude = OrDefault(params.overshootOrAmplitude, 1.0f);
        const float power = OrDefault(params.period, 1.0f);
        // The formula ends at 1 only if the power brings its first factor to 0; a power of 0 would
        // not, so the end is fixed here.
        if (t >= 1.0f) return 1.0f;
        return 1.0f - std::pow(1.0f - t, power) * std::fabs(std::cos(kPi * amplitude * t / 2.0f));
    }
    }
    return t;
}

const char* EaseName(Ease ease) {
    switch (ease) {
    case Ease::Linear: return "Linear";
    case Ease::InSine: return "InSine";
    case Ease::OutSine: return "OutSine";
    case Ease::InOutSine: return "InOutSine";
    case Ease::InQuad: return "InQuad";
    case Ease::OutQuad: return "OutQuad";
    case Ease::InCubic: return "InCubic";
    case Ease::OutCubic: return "OutCubic";
    case Ease::OutQuart: return "OutQuart";
    case Ease::InBack: return "InBack";
    case Ease::OutBack: return "OutBack";
    case Ease::OutBounce: return "OutBounce";
    case Ease::OutElastic: return "OutElastic";
    case Ease::InOutFlash: return "InOutFlash";
    }
    return "?";
}

} // namespace engine
