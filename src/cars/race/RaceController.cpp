/*
 * Sets up the car first and builds the track afterwards, with the greeting hung on the generator's
 * completion callback. Pause handling runs apart from that chain and looks the car up through
 * `CarWheel::instance` each time, so it does not depend on SetupCar having run.
 */
#include "src/cars/race/RaceController.h"

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarManager.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarView.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/race/TracksGenerator.h"

namespace cars::race {

using core::CarWheel;

void RaceController::Start() { StartCoroutine(RaceStart()); }

engine::Routine RaceController::RaceStart() {
    SetupCar();
    co_yield engine::WaitForNextFrame{};
    if (TracksGenerator* generator = trackGenerator.get()) {
        // The track may be finished after this controller is gone, so the callback checks a Ref
        // instead of using `this`.
        engine::Ref<RaceController> self(this);
        generator->Initialize([self] {
            if (RaceController* race = self.get()) race->LookAtCar();
        });
    }
}

void RaceController::SetupCar() {
    core::CarView* view = core::CarView::instance.get();
    if (!view) return;
    engine::GameObject* car = view->gameObject();
    _carWheel = CarWheel::instance;
    if (core::CarManager* manager = core::CarManager::instance.get()) manager->SetupCarComponents(car, true, false);
    if (engine::Transform* spawn = carSpawnPoint.get()) car->transform()->SetPosition(spawn->position());
    // Looked up by name in the method table. Until it runs, the wheel bodies keep whatever
    // constraints they have.
    Invoke("SetWheelsOn", 2);
    if (CarWheel* wheel = _carWheel.get()) {
        // Called directly, and only after the components are set up and the car stands at the
        // spawn point.
        wheel->Start();
        if (core::HeroAnimation* hero = wheel->heroAnimation.get())
            if (engine::Animator* animator = hero->heroAnimator.get()) animator->Rebind();
    }
}

void RaceController::SetWheelsOn() {
    CarWheel* wheel = _carWheel.get();
    if (!wheel) return;
    for (const auto& joint : wheel->wheels)
        if (joint)
            if (engine::Rigidbody2D* body = joint->connectedBody()) body->SetConstraints(engine::RigidbodyConstraints2D::None);
}

void RaceController::LookAtCar() {
    CarWheel* wheel = _carWheel.get();
    if (core::HeroAnimation* hero = wheel ? wheel->heroAnimation.get() : nullptr) hero->PlayHello();
}

void RaceController::OnApplicationPause(bool pauseStatus) {
    CarWheel* wheel = CarWheel::instance.get();
    const bool onTrack = wheel && core::CarScenesManager::instance && core::CarScenesManager::IsTrack();
    // Runs on pausing and on resuming alike, so the car also stands still when the app comes back.
    if (onTrack) {
        wheel->StopDragCar();
        if (engine::Rigidbody2D* body = wheel->rb2d.get()) body->SetVelocity({});
    }
    if (pauseStatus) {
        // Cancels a pending return of control. If the app resumes and is paused again 0.3 s later,
        // the tween would otherwise switch the car back on at 0.5 s, during the pause.
        delay.Kill();
        delay = {};
        if (onTrack) wheel->isInteractive = false;
        return;
    }
    if (onTrack)
        delay = engine::tween::DelayedCall(this, 0.5f, [] {
            // The car is fetched again because it may have been replaced or destroyed during the
            // half second.
            if (CarWheel* w = CarWheel::instance.get()) w->isInteractive = true;
        });
}

const engine::MethodTable* RaceController::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("SetWheelsOn", &RaceController::SetWheelsOn);
    return &table;
}

} // namespace cars::race
