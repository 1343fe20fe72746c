#pragma once
// Shared drag of the small games: touch to world, one follow step per drag event, and the drop
// test that finds the place answering to a piece's side.

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/render/Camera.h"

class DragController : public engine::Behaviour {
public:
    enum class DragSide { Right = 0, Left = 1 };
    enum class PasteTweenType { Move = 0, Jump = 1 };
    enum class PositionPaste { First = 0, Second = 1, Third = 2 };
    enum class SideAnimal { Up = 0, Middle = 1, Down = 2 };

    static const char* Name(DragSide side);
    static const char* Name(PositionPaste place);
    static const char* Name(SideAnimal side);

    static inline engine::Ref<engine::Camera> currentCamera;
    // World position of the screen's top-right corner.
    static inline engine::Vector3 cameraBorder;
    // Objects being dragged right now (counted by the sizes game's pieces).
    static inline int dragTouches = 0;

    // Taken at creation, so that games set up by the hub's start already see the screen edge.
    void Awake() override { TakeCamera(); }
    void Start() override { TakeCamera(); }
    static void TakeCamera();

    static engine::Vector2 GetTouchWorldPosition(int pointerId);
    static void FollowTouchOffset(engine::Transform* transform, int pointerId);
    static bool RaycastDetect(std::string_view side, engine::Vector3 rayStartPoint, engine::RaycastHit2D& hit);
    static bool CheckDetection(std::string_view side, engine::Collider2D* collider);
};
