/*
 * Declares the easing curves as plain functions that map a progress fraction to an eased one, plus
 * a lookup for callers that hold the choice as an integer. The enum supplies those integers, and
 * the function alias lets a tween keep a named curve or a callable with captured data in the same
 * field.
 */
#pragma once
// The 33 named eases shared by the app's two UI tween engines. Single precision throughout,
// so values match the reference tables exactly.

#include <functional>

namespace shell {

// The numbers run in declaration order and are what Function receives after a cast to int, so a
// new entry belongs at the end; one inserted in the middle would shift the number of those after
// it.
enum class UiTweenEaseType : int {
    linear = 0,
    clerp,
    spring,
    easeInQuad,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
};

using UiTweenEaseFunction = std::function<float(float)>;

// The common float(float) signature lets Function return a plain pointer and lets an ease be
// assigned straight to a UiTweenEaseFunction.
struct UiTweenEases {
    static float linear(float t);
    static float clerp(float t);
    static float spring(float t);
    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInOutQuart(float t);
    static float easeInQuint(float t);
    static float easeOutQuint(float t);
    static float easeInOutQuint(float t);
    static float easeInSine(float t);
    static float easeOutSine(float t);
    static float easeInOutSine(float t);
    static float easeInExpo(float t);
    static float easeOutExpo(float t);
    static float easeInOutExpo(float t);
    static float easeInCirc(float t);
    static float easeOutCirc(float t);
    static float easeInOutCirc(float t);
    static float easeInBounce(float t);
    static float easeOutBounce(float t);
    static float easeInOutBounce(float t);
    static float easeInBack(float t);
    static float easeOutBack(float t);
    static float easeInOutBack(float t);
    static float easeInElastic(float t);
    static float easeOutElastic(float t);
    static float easeInOutElastic(float t);

    // Any value outside 0..32 gives easeInOutQuad.
    static float (*Function(int easeType))(float);
};

} // namespace shell
