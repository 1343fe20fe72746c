#pragma once
// Small builders for physics tests: bodies and colliders at given poses.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineTest.h"

namespace engine::test {

inline GameObject* MakeObject(const std::string& name, Vector2 position, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetPosition(Vector3(position.x, position.y, 0));
    return go;
}

inline BoxCollider2D* MakeStaticBox(const std::string& name, Vector2 position, Vector2 size) {
    auto* box = MakeObject(name, position)->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    return box;
}

inline Rigidbody2D* MakeDynamicBox(const std::string& name, Vector2 position, Vector2 size = {1, 1}) {
    GameObject* go = MakeObject(name, position);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    return go->AddComponent<Rigidbody2D>();
}

inline Rigidbody2D* MakeBall(const std::string& name, Vector2 position, float radius = 0.5f) {
    GameObject* go = MakeObject(name, position);
    go->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return go->AddComponent<Rigidbody2D>();
}

inline EdgeCollider2D* MakeGround(const std::string& name, std::vector<Vector2> points) {
    auto* edge = MakeObject(name, {0, 0})->AddComponent<EdgeCollider2D>();
    edge->SetPoints(std::move(points));
    return edge;
}

// Runs `steps` physics steps of `dt` with their contact callbacks, outside the frame loop.
inline void SimulateSteps(int steps, float dt = 0.01f) {
    for (int i = 0; i < steps; ++i) Physics2D::Simulate(dt);
}

// A fixture whose frames each run exactly one fixed step of 0.01 s.
class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() { Time::SetFixedDeltaTime(0.01f); }
    void StepPhysicsFrames(int frames) { StepFrames(frames, 0.01f); }
};

} // namespace engine::test
