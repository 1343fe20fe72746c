#pragma once
// A headless cars world for tests: the shared managers (scene switcher, car keeper) kept
// across loads, scenes registered by name, a car on two wheel joints and flat roads.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "tests/support/EngineTest.h"

class GlobalSceneManager;

namespace cars::test {

class CarsTest : public engine::test::EngineTest {
protected:
    CarsTest();
    ~CarsTest() override;

    // Registers a scene that the content can load by name; `build` fills it.
    void AddScene(const std::string& name, std::function<void()> build = {});
    // Loads through the cars scene switcher and steps until the load has completed.
    void LoadThroughCars(const std::string& name, float delay = 0);
    // A flat road on the "Road" layer from x0 to x1 at height y.
    static engine::GameObject* MakeRoad(float x0, float x1, float y = 0);
    // A car template-like object built in place: body with a "Car"-tagged box, two wheels on
    // joints ("FrontWheel", "RearWheel"), CarView, CarWheel, CarSounds; wheels on the road at `at`.
    static engine::GameObject* MakeCar(engine::Vector2 at, bool withSounds = true);

    GlobalSceneManager* scenes = nullptr;
    core::CarScenesManager* carScenes = nullptr;
    core::CarManager* carManager = nullptr;
};

} // namespace cars::test
