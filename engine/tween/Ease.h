#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress.
// Every curve is exactly 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot in between.

#include <limits>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the default of every tween
    InCubic,
    OutCubic,
    OutQuart,
    InBack,
    OutBack,
    OutBounce,
    OutElastic,
    InOutFlash,
};

// Parameters of the curves that take them. A NaN stands for the curve's default:
//   InBack, OutBack: `overshootOrAmplitude` is the overshoot, 1.70158.
//   OutElastic: amplitude 1 (values below 1 count as 1), `period` 0.3 as a fraction of the
//               duration.
//   InOutFlash: 1 - (1 - t)^period * |cos(pi * amplitude * t / 2)|, amplitude 1, period 1.
struct EaseParams {
    float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN();
    float period = std::numeric_limits<float>::quiet_NaN();
};

inline constexpr float kDefaultBackOvershoot = 1.70158f;
inline constexpr float kDefaultElasticPeriod = 0.3f;

// `t` is clamped to [0, 1].
float Evaluate(Ease ease, float t, EaseParams params = {});

// The name as written in code ("OutQuad"), for logs and tables.
const char* EaseName(Ease ease);

} // namespace engine
