#pragma once
// Starts a race: takes the kept car, puts it at the spawn point, frees its wheels 2 s later and
// starts the track generator; the driver waves once the track is built. Calms the car while the
// app is paused and gives control back half a second after it resumes.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {
class Transform;
}

namespace cars::core {
class CarWheel;
}

namespace cars::race {

class TracksGenerator;

class RaceController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> carSpawnPoint;
    engine::Ref<TracksGenerator> trackGenerator;
    engine::Ref<core::CarWheel> _carWheel;
    engine::Tween delay;

    void Start() override;
    void OnApplicationPause(bool pauseStatus) override;

    void SetupCar();
    void SetWheelsOn();
    void LookAtCar();

    const engine::MethodTable* methodTable() const override;

private:
    engine::Routine RaceStart();
};

} // namespace cars::race
