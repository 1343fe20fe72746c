/*
 * Provides the static helpers that drag code shares. A touch index becomes a world point through
 * the cached camera, a piece is eased towards that point, and on a drop the colliders under a
 * point are searched for one that answers to the given side. The camera and the screen corner are
 * shared state, refreshed by TakeCamera.
 */
#include "src/minigames/drag/DragController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "src/minigames/drag/PositionProperty.h"

const char* DragController::Name(DragSide side) { return side == DragSide::Right ? "Right" : "Left"; }

const char* DragController::Name(PositionPaste place) {
    switch (place) {
    case PositionPaste::First: return "First";
    case PositionPaste::Second: return "Second";
    case PositionPaste::Third: return "Third";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "";
}

const char* DragController::Name(SideAnimal side) {
    switch (side) {
    case SideAnimal::Up: return "Up";
    case SideAnimal::Middle: return "Middle";
    case SideAnimal::Down: return "Down";
    }
    return "";
}

void DragController::TakeCamera() {
    engine::Camera* camera = engine::Camera::main();
    // Stored even when null; cameraBorder then keeps its earlier value.
    currentCamera = camera;
    if (!camera) return;
    cameraBorder = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0});
}

engine::Vector2 DragController::GetTouchWorldPosition(int pointerId) {
    engine::Vector2 screen{0, 0};
    // Only a real index into the touch list reads a touch; anything else is the corner.
    if (pointerId >= 0 && pointerId < engine::Input::touchCount())
        screen = engine::Input::GetTouch(pointerId).position;
    engine::Camera* camera = currentCamera.get();
    // Covers calls made before TakeCamera has run or after the cached camera is gone. With no
    // camera at all, the result stays in screen pixels.
    if (!camera) camera = engine::Camera::main();
    if (!camera) return screen;
    engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y};
}

void DragController::FollowTouchOffset(engine::Transform* transform, int pointerId) {
    if (!transform) return;
    engine::Vector3 p = transform->position();
    engine::Vector2 target = GetTouchWorldPosition(pointerId);
    // The step is a share of the remaining distance: a 0.02 s frame covers 0.2 of it, so a piece
    // at x = 0 with its target at 10 moves to 2. Frames longer than 0.1 s are capped at 1 and land
    // on the target.
    float t = engine::Time::deltaTime() * 10.0f;
    if (t > 1) t = 1;
    engine::Vector2 next = engine::Vector2::Lerp({p.x, p.y}, target, t);
    transform->SetPosition({next.x, next.y, 0});
}

bool DragController::RaycastDetect(std::string_view side, engine::Vector3 rayStartPoint, engine::RaycastHit2D& hit) {
    // The zero direction makes this a test of a single point. All hits are examined because the
    // dragged piece or other colliders may lie there too; the first match in the returned order
    // wins.
    for (const engine::RaycastHit2D& h : engine::Physics2D::RaycastAll({rayStartPoint.x, rayStartPoint.y}, {0, 0})) {
        if (CheckDetection(side, h.collider)) {
            hit = h;
            return true;
        }
    }
    // Cleared on failure, so the caller does not keep a hit from an earlier search.
    hit = {};
    return false;
}

bool DragController::CheckDetection(std::string_view side, engine::Collider2D* collider) {
    if (!collider) return false;
    // When a PositionProperty is present its tag alone decides, and the object's name is not
    // tried. Both comparisons are exact, including letter case.
    if (PositionProperty* place = collider->gameObject()->GetComponent<PositionProperty>()) return side == place->tag;
    return side == collider->gameObject()->name;
}
