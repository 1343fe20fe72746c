#pragma once
// A hanging cable: a chain of particles between two attachment points, integrated with verlet
// steps under the physics gravity, whose links stretch no longer than their length (slack links
// fold freely, as a cable does), drawn through a line renderer on the same object. Either attachment may be missing:
// that end then hangs free. `Rebuild()` lays the chain out straight between the attachments and forgets its motion,
// which is what a cable needs after its ends were teleported.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class LineRenderer;
class Transform;

class Rope : public Behaviour {
public:
    Ref<Transform> startAttachment;
    Ref<Transform> endAttachment;
    int segmentCount = 10; // particles = segments + 1
    float ropeLength = 0;  // <= 0: the distance between the attachments at Rebuild
    float gravityScale = 1;
    float damping = 0.02f;      // share of the velocity lost per step
    int iterations = 20;        // length passes per step
    float stepTime = 1.0f / 60; // fixed verlet step on scaled time

    void Rebuild();
    // Advances the chain by `seconds` in fixed steps (LateUpdate calls it with the frame time).
    void Simulate(float seconds);

    const std::vector<Vector3>& particles() const { return points_; }
    float segmentLength() const { return segmentLength_; }

    bool lineVisible() const;
    void SetLineVisible(bool visible);
    LineRenderer* line() const { return line_.get(); }

    void Awake() override;
    void LateUpdate() override;

private:
    void Step(float dt);
    void PinEnds();
    void UpdateLine();
    Vector3 StartPoint() const;
    Vector3 EndPoint() const;

    std::vector<Vector3> points_;
    std::vector<Vector3> previous_;
    float segmentLength_ = 0;
    float pending_ = 0;
    Ref<LineRenderer> line_;
};

} // namespace engine
