#pragma once
// Fits a car's wheels with runner trails for the winter track and takes them off again. Three
// wheels get a trail each; two or four wheels get one on the first two; other counts none.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
} // namespace engine

namespace cars::core {
class CarWheel;
} // namespace cars::core

namespace cars::race {

class SleighDirection;
class SleighOnGround;
class SleighTrack;

class CarWheelSleighActivator : public engine::Behaviour {
public:
    // What was added to one wheel.
    struct CarWheelSleighItem {
        engine::Ref<SleighTrack> track;
        engine::Ref<SleighDirection> direction;
        engine::Ref<SleighOnGround> onGround;
        engine::Ref<engine::GameObject> front;
        engine::Ref<engine::GameObject> back;
        bool fitted = false;
        // Removes the components and the two points; segments already drawn stay.
        void Destroy();
    };

    float pointOffset = 0.4f;
    float trackWheelScaler = 1.05f;
    std::string shaderName = "Custom/StencilGeometry";

    CarWheelSleighItem frontWheelItem, middleWheelItem, rearWheelItem;

    void AddSleighTracks();
    void RemoveSleighTracks();
    CarWheelSleighItem BuildSleighItem(engine::GameObject* wheel);

    void OnEnable() override;

private:
    engine::Ref<core::CarWheel> _carWheel;
    engine::Ref<engine::GameObject> _frontWheel, _middleWheel, _rearWheel;
};

// Lets the car fit and remove its runner trails through this activator (see CarWheel::sleighTrails).
void InstallSleighTrails();

} // namespace cars::race
