#pragma once
// A tween of one value (internal). Kinds derive from TweenerCore and override Startup (capture
// the start value) and Apply (write the value at an eased fraction, which may leave [0, 1]
// for Back and Elastic). Apply is only called while the target is alive.

#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween::detail {

class TweenerCore : public TweenCore {
public:
    void Goto(double e, bool forward) override;
    void ApplyStart() override;
    void RewindForCycle() override;

protected:
    virtual void Apply(float easedFraction) = 0;

private:
    int completedLoops_ = 0;
};

// Unclamped interpolation and addition of the value types tweens support.
inline float LerpValue(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 LerpValue(Vector2 a, Vector2 b, float t) { return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t)}; }
inline Vector3 LerpValue(Vector3 a, Vector3 b, float t) {
    return {LerpValue(a.x, b.x, t), LerpValue(a.y, b.y, t), LerpValue(a.z, b.z, t)};
}
inline Color LerpValue(Color a, Color b, float t) {
    return {LerpValue(a.r, b.r, t), LerpValue(a.g, b.g, t), LerpValue(a.b, b.b, t), LerpValue(a.a, b.a, t)};
}
inline float AddValue(float a, float b) { return a + b; }
inline Vector2 AddValue(Vector2 a, Vector2 b) { return a + b; }
inline Vector3 AddValue(Vector3 a, Vector3 b) { return a + b; }
inline Color AddValue(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

// A value reached through a getter and a setter: start = getter() when the tween starts;
// end fixed now (relative: start + end).
template <class T>
class ValueTweener final : public TweenerCore {
public:
    ValueTweener(std::function<T()> getter, std::function<void(T)> setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), endParam_(end) {}

protected:
    void Startup() override {
        start_ = getter_();
        end_ = relative ? AddValue(start_, endParam_) : endParam_;
    }
    void Apply(float f) override { setter_(LerpValue(start_, end_, f)); }

private:
    std::function<T()> getter_;
    std::function<void(T)> setter_;
    T endParam_;
    T start_{};
    T end_{};
};

// No value: the delayed call. Its callback is the step callback, run at the end of each loop.
class DelayTweener final : public TweenerCore {
protected:
    void Apply(float) override {}
};

} // namespace engine::tween::detail
