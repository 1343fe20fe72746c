/*
 * Holds particle parameters that may be fixed, vary over time or differ at random. The mode
 * decides which fields count, and the others are ignored. No random numbers are drawn here: the
 * caller passes pick, so reusing the same pick for a particle keeps it at the same place between
 * the two bounds throughout its life.
 */
#pragma once
// A value that is a constant, a curve over normalised time, or a random pick between two of either
// (particle system parameters).

#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant, Curve, TwoCurves, TwoConstants };

struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0;
    float constantMin = 0, constantMax = 0;
    AnimationCurve curve, curveMin, curveMax;
    float curveMultiplier = 1;

    MinMaxCurve() = default;
    // Not explicit, so a plain number can be assigned wherever a MinMaxCurve is expected.
    MinMaxCurve(float value) : constant(value) {}
    MinMaxCurve(float multiplier, AnimationCurve c)
        : mode(ParticleSystemCurveMode::Curve), curve(std::move(c)), curveMultiplier(multiplier) {}
    static MinMaxCurve Between(float min, float max) {
        MinMaxCurve c;
        c.mode = ParticleSystemCurveMode::TwoConstants;
        c.constantMin = min;
        c.constantMax = max;
        return c;
    }

    // `t` is normalised time (0..1); `pick` chooses between the two bounds (0..1).
    float Evaluate(float t, float pick = 0) const {
        // With the default pick of 0, the two-bound modes return their lower bound.
        switch (mode) {
        case ParticleSystemCurveMode::Constant: return constant;
        case ParticleSystemCurveMode::Curve: return curve.Evaluate(t) * curveMultiplier;
        // Bounds 2 and 6 with pick 0.25 give 3. A pick outside 0..1 is not clamped and lands
        // beyond the bounds.
        case ParticleSystemCurveMode::TwoConstants: return constantMin + (constantMax - constantMin) * pick;
        // Both curves are sampled at the same time and then blended, so the multiplier scales the
        // blended result.
        case ParticleSystemCurveMode::TwoCurves: {
            const float a = curveMin.Evaluate(t), b = curveMax.Evaluate(t);
            return (a + (b - a) * pick) * curveMultiplier;
        }
        }
        // Reached only if mode holds a value outside the enum.
        return constant;
    }

    // The scale of the whole curve: the constant itself in constant mode.
    float multiplier() const {
        switch (mode) {
        case ParticleSystemCurveMode::Constant: return constant;
        // The upper bound stands for the pair; SetMultiplier moves the lower one in proportion.
        case ParticleSystemCurveMode::TwoConstants: return constantMax;
        default: return curveMultiplier;
        }
    }
    void SetMultiplier(float m) {
        switch (mode) {
        case ParticleSystemCurveMode::Constant: constant = m; break;
        case ParticleSystemCurveMode::TwoConstants: {
            // Keeps the spread in proportion: bounds 2 and 4 have ratio 0.5, so a multiplier of 10
            // turns them into 5 and 10. An upper bound of 0 has no ratio, so 1 is used and both
            // bounds become m.
            const float ratio = constantMax != 0 ? constantMin / constantMax : 1.0f;
            constantMax = m;
            constantMin = m * ratio;
            break;
        }
        default: curveMultiplier = m; break;
        }
    }
};

// A single colour, or a blend between two chosen by the caller's pick. The one-colour constructor
// fills both ends, so colorMin and colorMax agree.
struct MinMaxGradient {
    Color colorMin{1, 1, 1, 1};
    Color colorMax{1, 1, 1, 1};
    bool randomBetweenTwo = false;

    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b) : colorMin(a), colorMax(b), randomBetweenTwo(true) {}
    Color color() const { return colorMax; }
    // Without the random flag pick is ignored. The blend is unclamped, so pick should stay within
    // 0..1 to remain between the two colours.
    Color Evaluate(float pick) const { return randomBetweenTwo ? Color::LerpUnclamped(colorMin, colorMax, pick) : colorMax; }
};

} // namespace engine
