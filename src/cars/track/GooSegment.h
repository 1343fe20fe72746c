#pragma once
// A goo strand drawn as a thick line between its two ends. The active end sticks to what it
// touches; the strand thins as it stretches and, when free and stretched too far, tears off,
// snaps back and can stick again.

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/AnimationCurve.h"
#include "src/cars/track/GooStickTrigger.h"

namespace engine {
class LineRenderer;
class Material;
} // namespace engine

namespace cars::track {

class GooSegment : public engine::Behaviour {
public:
    static constexpr int kMaxRoundVertices = 6;
    static constexpr int kMinRoundVertices = 3;
    static constexpr float kStretchedWidth = 0.1f;
    static constexpr float kSnapSeconds = 0.1f;

    engine::Ref<GooStickTrigger> _startStickTrigger;
    engine::Ref<GooStickTrigger> _endStickTrigger;
    engine::Ref<GooStickTrigger> _stickTrigger;
    bool _isConnected = false;
    engine::Ref<engine::Material> _material;
    int _lineRendererPositions = 11;
    float _width = 1;
    float _unstickDistance = 5;
    int _unsticksToDestroy = -1;
    std::function<void(GooSegment*)> resetSignalAction;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    std::vector<engine::Vector3> positions;
    engine::AnimationCurve _normalCurve;
    engine::AnimationCurve _stretchedCurve;
    engine::AnimationCurve _stretchedConnectedCurve;
    engine::AnimationCurve _currentCurve;
    engine::Ref<GooStickTrigger> _originStickTrigger;
    bool _originIsConnected = false;
    float _originWidth = 1;
    engine::AnimationCurve _originCurrentCurve;
    int unsticksCounter = 0;
    bool isUnstickComplete = true;

    engine::Transform* StartPoint() const;
    engine::Transform* EndPoint() const;
    bool IsConnected() const { return _isConnected; }
    void SetIsConnected(bool value) { _isConnected = value; }
    float Width() const { return _width; }
    void SetWidth(float value) { _width = value; }
    StickToObjects StickToObject() const;
    void SetStickToObject(StickToObjects value);
    bool StartStickTriggerActive() const { return _startStickTrigger && _startStickTrigger->IsActive(); }
    void SetStartStickTriggerActive(bool value);
    bool EndStickTriggerActive() const { return _endStickTrigger && _endStickTrigger->IsActive(); }
    void SetEndStickTriggerActive(bool value);
    bool IsConnectedToWheel() const { return !EndStickTriggerActive(); }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Stick(engine::Transform* point, engine::Collider2D* parentCollider);
    void UnStick();
    void Break();
    void ResetSegment();
    void ResetSignal();
    void ToStartPoint(std::function<void()> onComplete);
    void ToEndPoint(std::function<void()> onComplete);
    void SetStickTrigger();
    float GetLerpValue(float distance) const;
    void UpdateStretchedCurve(float t);
    void UpdateStretchedConectedCurve(float t);

private:
    void BlendCurve(const engine::AnimationCurve& stretched, float t);
    void Subscribe(bool on);
    // An end hangs on something outside the strand (a wheel, another piece of road).
    bool StuckElsewhere() const;
    // The finish: a stuck end tears off.
    void LetGo();
    void FinishUnstick(GooStickTrigger* trigger);
};

} // namespace cars::track
