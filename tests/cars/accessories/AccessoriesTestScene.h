#pragma once
// The kept test car in a garage, with scenes to drive it to: the city track, the winter track and
// a car list.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/cars/support/CarsTestScene.h"

namespace engine {
class Animator;
class Rigidbody2D;
} // namespace engine

namespace cars::test {

class AccessoriesTest : public CarsTest {
protected:
    AccessoriesTest();

    // An object under the car, as a fitted part sits (under "Upgrades").
    engine::GameObject* Part(const std::string& name);
    // An animator whose controller knows the given bool and float parameters.
    static engine::Animator* AddAnimator(engine::GameObject* go, const std::vector<std::string>& bools,
                                         const std::vector<std::string>& floats = {});
    // Holds the car body at a velocity: kinematic, so neither gravity nor the road changes it.
    void HoldCarVelocity(engine::Vector2 velocity);

    engine::GameObject* car = nullptr;
    engine::GameObject* upgrades = nullptr;
    core::CarWheel* wheel = nullptr;
    engine::Rigidbody2D* body = nullptr;
};

} // namespace cars::test
