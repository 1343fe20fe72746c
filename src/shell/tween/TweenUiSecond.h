#pragma once
// The app's own UI tween engine: moves, rotates and scales objects, runs a number between two
// values and runs delayed callbacks. Its host object "Tween" belongs to its scene and ends with
// it, so each scene that uses this engine carries its own host; the tweening library's kill-all
// at a scene load does not touch these tweens, but without a host they stand still.
// (Class `TweenUi`; the file name differs from TweenUI.h in more than letter case, so both
// survive a checkout on a case-insensitive file system.)

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "src/shell/tween/UiTweenFacade.h"

struct TweenUiTraits {
    static constexpr const char* hostName = "Tween";
    static constexpr bool keepHost = false;
    // Backward: ease(fraction); the fraction is clamped only at the end of a pass.
    static constexpr bool clampAfterAdvance = false;
    static constexpr const char* moveName = "TweenMove";
    static constexpr const char* rotateName = "TweenRotate";
    static constexpr const char* scaleName = "TweenScale";
    static engine::Behaviour* AttachHost(engine::GameObject* host);
    static void LogTargetMissing(const char* kind);
};

class TweenUi : public shell::UiTweenFacade<TweenUiTraits> {
public:
    using TweenDelay = Engine::Delay;
    using TweenValue = Engine::Value;
    template <class Self>
    using TweenVector3 = Engine::Vector3Kind<Self>;
    using TweenMove = Engine::Move;
    using TweenRotate = Engine::Rotate;
    using TweenScale = Engine::Scale;
};
