/*
 * Drives the moving parts of the start screen. The tiling compares the camera's x with a tile
 * counter in each Update and moves the road and house pieces when a tile border is crossed, while
 * the car's wheel motors run from Start and its FixedUpdate pulls the main camera after it. The
 * remaining components react to calls: the car list steps to its next entry, the start button sets
 * its fade or destroys itself, and the flash plays its animation. Those calls are also registered
 * by name in method tables.
 */
#include "src/cars/list/StartScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"

namespace cars::list {

using engine::Mathf;
using engine::Vector3;

void StartScreenTilling::Update() {
    engine::Camera* camera = cam.get();
    if (!camera) return;
    const float x = camera->transform()->position().x;
    const float rc = static_cast<float>(roadCount);
    // Tile n covers half an offset to each side of n * roadOffset. With offset 500 and count -1
    // the camera stays in tile -1 from x = -750 up to, but not including, -250. The count moves by
    // one tile per frame at most.
    if (x >= roadOffset * rc + roadOffset * 0.5f) {
        ++roadCount;
        MoveRoad();
    } else if (x < roadOffset * rc - roadOffset * 0.5f) {
        --roadCount;
        MoveRoad();
    }
    const float hc = static_cast<float>(housesCount);
    if (x >= housesOffset * hc + housesOffset * 0.5f) {
        ++housesCount;
        MoveHouses();
    } else if (x < housesOffset * hc - housesOffset * 0.5f) {
        --housesCount;
        MoveHouses();
    }
}

// Puts the piece at `currentRoad` on the new tile and its successor one tile behind, leaving
// `currentRoad` on the rear piece for the next move. With two pieces and offset 500, going to
// count 0 puts road[0] at 0 and road[1] at -500; going on to count 1 puts road[1] at 500 and
// road[0] at 0.
void StartScreenTilling::MoveRoad() {
    if (road.empty()) return;
    if (engine::Transform* piece = road[static_cast<std::size_t>(currentRoad)].get())
        piece->SetPosition({roadOffset * static_cast<float>(roadCount), 0, 0});
    currentRoad = (currentRoad + 1) % static_cast<int>(road.size());
    if (engine::Transform* piece = road[static_cast<std::size_t>(currentRoad)].get())
        piece->SetPosition({roadOffset * static_cast<float>(roadCount - 1), 0, 0});
}

// Roles are fixed here, unlike the road: houses[0] takes the tile behind and houses[1] the current
// one. Each row keeps its own height.
void StartScreenTilling::MoveHouses() {
    if (houses.size() < 2) return;
    if (engine::Transform* first = houses[0].get())
        first->SetPosition({housesOffset * static_cast<float>(housesCount - 1), first->position().y, 1});
    if (engine::Transform* second = houses[1].get())
        second->SetPosition({housesOffset * static_cast<float>(housesCount), second->position().y, 1});
}

void StartSceneCar::Start() {
    _mainCamera = engine::Camera::main();
    rb2d = GetComponent<engine::Rigidbody2D>();
    for (engine::WheelJoint2D* joint : {front.get(), rear.get()}) {
        if (!joint) continue;
        joint->SetMotor({speed, torque});
        joint->SetUseMotor(true);
    }
}

void StartSceneCar::FixedUpdate() {
    engine::Camera* camera = _mainCamera.get();
    engine::Rigidbody2D* body = rb2d.get();
    if (!camera || !body) return;
    const Vector3 car = transform()->position();
    const float vx = std::fabs(body->velocity().x);
    // Speed moves the target ahead and back: at 50 units per second the camera aims 37.5 units in
    // front of the car at z -15.
    const Vector3 target{car.x - Mathf::Lerp(0, -75, vx / 100), car.y + 3, Mathf::Lerp(-10, -20, vx / 100)};
    engine::Transform* t = camera->transform();
    // The offset is added after the Lerp on every physics step, so its effect builds up against
    // the pull and depends on the step length.
    t->SetPosition(Vector3::Lerp(t->position(), target, engine::Time::deltaTime() * 3) + cameraOffset);
}

// The hidden car's transform is remembered in `t`, so if a list entry is empty the following car
// still appears where the last visible one stood, 3 units higher. The index advances even when the
// next entry is empty.
void CarList::changeCar() {
    if (cars.empty()) return;
    engine::GameObject* shown = cars[static_cast<std::size_t>(current)].get();
    if (shown) {
        shown->SetActive(false);
        t = shown->transform();
    }
    current = (current + 1) % static_cast<int>(cars.size());
    engine::GameObject* next = cars[static_cast<std::size_t>(current)].get();
    if (!next) return;
    if (engine::Transform* last = t.get()) {
        next->transform()->SetPosition(last->position() + Vector3(0, 3, 0));
        next->transform()->SetRotation(last->rotation());
    }
    next->SetActive(true);
}

const engine::MethodTable* CarList::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("changeCar", &CarList::changeCar);
    return &table;
}

void StartButton::StartButtonFade() {
    if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool("Fading", true);
}

void StartButton::Destroy() { engine::Object::Destroy(gameObject()); }

const engine::MethodTable* StartButton::methodTable() const {
    static const engine::MethodTable table = engine::MethodTable(Behaviour::methodTable())
                                                 .Add("StartButtonFade", &StartButton::StartButtonFade)
                                                 .Add("Destroy", &StartButton::Destroy);
    return &table;
}

void StartFlash::Awake() {
    // Later flashes leave `instance` alone but still fetch their own animator.
    if (!instance) instance = this;
    _animator = GetComponent<engine::Animator>();
}

void StartFlash::PlayAniation() {
    if (engine::Animator* animator = _animator.get()) animator->Play("Play", -1, 0);
}

const engine::MethodTable* StartFlash::methodTable() const {
    static const engine::MethodTable table =
        engine::MethodTable(Behaviour::methodTable()).Add("PlayAniation", &StartFlash::PlayAniation);
    return &table;
}

} // namespace cars::list
