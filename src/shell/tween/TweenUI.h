#pragma once
// The app's own UI tween engine: moves, rotates and scales objects, runs a number between two
// values and runs delayed callbacks. Its host object "TweenUI" is kept across scene loads, so
// the tweening library's kill-all at a scene load does not touch these tweens.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/shell/tween/UiTweenFacade.h"

struct TweenUITraits {
    static constexpr const char* hostName = "TweenUI";
    static constexpr bool keepHost = true;
    // The fraction is clamped after every advance; backward mirrors the ease: 1 - ease(1 - f).
    static constexpr bool clampAfterAdvance = true;
    static constexpr const char* moveName = "TweenUIMove";
    static constexpr const char* rotateName = "TweenUIRotate";
    static constexpr const char* scaleName = "TweenUIScale";
    static engine::Behaviour* AttachHost(engine::GameObject* host);
    static void LogTargetMissing(const char* kind);
};

class TweenUI : public shell::UiTweenFacade<TweenUITraits> {
public:
    using TweenUIDelay = Engine::Delay;
    using TweenUIValue = Engine::Value;
    template <class Self>
    using TweenUIVector3 = Engine::Vector3Kind<Self>;
    using TweenUIMove = Engine::Move;
    using TweenUIRotate = Engine::Rotate;
    using TweenUIScale = Engine::Scale;
};
