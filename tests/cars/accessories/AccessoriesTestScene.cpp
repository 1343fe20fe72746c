/*
 * Builds the shared fixture: it registers the scenes, loads the garage and makes one car that
 * survives scene loads, so parts fitted to it live through the drive to a track and back. Tests
 * hang parts under the car with Part, give them animator parameters with AddAnimator and set the
 * speed they react to with HoldCarVelocity. The cached wheel and body belong to that kept car.
 */
#include "tests/cars/accessories/AccessoriesTestScene.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"

namespace cars::test {

AccessoriesTest::AccessoriesTest() {
    AddScene("Garage_City");
    AddScene("City_City", [] { MakeRoad(-50, 200); });
    AddScene("City_Christmas", [] { MakeRoad(-50, 200); });
    AddScene("OutDoorHD");
    LoadThroughCars("Garage_City");
    car = MakeCar({0, 0}, false);
    engine::DontDestroyOnLoad(car);  // the kept car travels between garage and track
    upgrades = engine::GameObject::Create("Upgrades", car->transform());
    wheel = car->GetComponent<core::CarWheel>();
    body = car->GetComponent<engine::Rigidbody2D>();
}

engine::GameObject* AccessoriesTest::Part(const std::string& name) {
    return engine::GameObject::Create(name, upgrades->transform());
}

engine::Animator* AccessoriesTest::AddAnimator(engine::GameObject* go, const std::vector<std::string>& bools,
                                               const std::vector<std::string>& floats) {
    auto* controller = engine::Object::New<engine::AnimatorController>();
    using P = engine::AnimatorControllerParameterType;
    for (const std::string& b : bools) controller->parameters.push_back({b, P::Bool});
    for (const std::string& f : floats) controller->parameters.push_back({f, P::Float});
    engine::AnimatorControllerLayer layer;
    // The layer refers to its start state by name, so this must equal the name given to the state
    // below.
    layer.defaultState = "Idle";
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    layer.states.push_back(idle);
    controller->layers.push_back(layer);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(controller);
    return animator;
}

// The body stays kinematic afterwards, also across scene loads; a test that needs the car to move
// freely again must switch the type back.
void AccessoriesTest::HoldCarVelocity(engine::Vector2 velocity) {
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    body->SetVelocity(velocity);
}

} // namespace cars::test
