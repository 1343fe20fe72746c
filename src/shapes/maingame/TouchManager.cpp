/*
 * Polls touches or the mouse once a frame and turns them into down, drag and up calls on one
 * piece. Update passes each pressed finger to ProcessPointer, which may claim a piece through
 * FindEntity, then drops the fingers no longer seen and reports a drag or an up. The finger set
 * lives across frames, and that is how a new press is told from a held one.
 */
#include "src/shapes/maingame/TouchManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Game::Shapes::Input {

void TouchManager::Update() {
    // The pause leaves the finger set and the active piece as they are, so a finger lifted
    // meanwhile gives its OnPointerUp in the first Update afterwards.
    if (isPause) return;
    if (!mActiveObject.object()) {
        mActiveEntity = nullptr;
    }
    // Every known finger starts as lifted and is struck out when seen: with {0, 1} known and only
    // 1 touching, 0 remains and is erased from mFingers.
    mRemoveFingersId = mFingers;
    const auto& touches = engine::Input::touches();
    if (!touches.empty()) {
        for (const engine::Touch& touch : touches) {
            ProcessPointer(touch.fingerId, touch.position);
            mRemoveFingersId.erase(touch.fingerId);
        }
    } else if (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        ProcessPointer(kMouseFinger, {mouse.x, mouse.y});
        mRemoveFingersId.erase(kMouseFinger);
    }
    for (int finger : mRemoveFingersId) mFingers.erase(finger);
    mRemoveFingersId.clear();

    if (!mActiveEntity) return;
    if (mFingers.count(mActiveFingerId)) {
        // Also runs in the frame of the press, right after OnPointerDown.
        mActiveEntity->OnPointerDrag(mActivePosition);
    } else {
        // The state is cleared before the call, so the piece's handler already finds the manager
        // free.
        ITouchEntity* entity = mActiveEntity;
        mActiveEntity = nullptr;
        mActiveObject = engine::RefBase();
        mActiveFingerId = kNoFinger;
        entity->OnPointerUp(mActivePosition);
    }
}

void TouchManager::ProcessPointer(int theFingerId, engine::Vector2 thePosition) {
    if (!mFingers.count(theFingerId)) {
        // Recorded even if no piece is taken, so a finger that came down on empty space cannot
        // pick one up by sliding over it; it must lift first.
        mFingers.insert(theFingerId);
        if (mActiveEntity) return;
        ITouchEntity* entity = FindEntity(thePosition);
        if (!entity) return;
        mActiveEntity = entity;
        // The entity must also be an engine::Object, otherwise this reference is empty and the
        // next Update lets the piece go.
        mActiveObject = engine::RefBase(dynamic_cast<engine::Object*>(entity));
        mActiveFingerId = theFingerId;
        mActivePosition = thePosition;
        entity->OnPointerDown(thePosition);
    } else if (theFingerId == mActiveFingerId) {
        mActivePosition = thePosition;
    }
}

ITouchEntity* TouchManager::FindEntity(engine::Vector2 thePosition) const {
    engine::Camera* camera = mCamera ? mCamera.get() : engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vector3 world = camera->ScreenToWorldPoint({thePosition.x, thePosition.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y}, mLayerMask);
    if (!hit || !hit->gameObject()) return nullptr;
    for (engine::Component* component : hit->gameObject()->GetComponents<engine::Component>())
        if (auto* entity = dynamic_cast<ITouchEntity*>(component)) return entity;
    return nullptr;
}

} // namespace Game::Shapes::Input
