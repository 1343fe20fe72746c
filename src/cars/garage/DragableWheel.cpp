/*
 * Lets a wheel or ski be dragged onto a wheel place of the car. During the drag the wheel looks
 * for a place around itself at each event, tells places when it enters or leaves them, and takes
 * on the size of the place it is over. On release it hands itself to the place found or falls
 * away. The component removes itself when the drag ends, so a wheel can be dragged once, and the
 * platform's replacement is a separate object.
 */
#include "src/cars/garage/DragableWheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/HeroAnimation.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/WheelDepartment.h"
#include "src/shell/sounds/Sound.h"

namespace cars::garage {

// The default covers Christmas and also values outside the enum. The name is passed to the wheel
// place together with the wheel's key.
std::string DragableWheel::NameOf(WheelsPath path) {
    switch (path) {
    case WheelsPath::Halloween: return "Halloween";
    case WheelsPath::City: return "City";
    case WheelsPath::Construction: return "Construction";
    default: return "Christmas";
    }
}

void DragableWheel::Start() {
    // The platform is read from the direct parent, so this must happen before a drag detaches the
    // wheel.
    if (!_wheelPlatform)
        if (engine::Transform* parent = transform()->parent()) _wheelPlatform = parent->gameObject()->GetComponent<WheelPlatform>();
}

// Searches around the wheel and not the finger, so the offset above the finger is already
// included. With several places in reach, the first one in the physics result wins.
WheelDropCell* DragableWheel::FindCell() const {
    const engine::Vector3 p = transform()->position();
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll({p.x, p.y}, 1))
        if (auto* cell = c->gameObject()->GetComponent<WheelDropCell>()) return cell;
    return nullptr;
}

// Turns a wanted world size into a local one by dividing by the parent's scale: 0.6 under a parent
// scaled by 2 becomes 0.3. A zero parent scale is treated as 1 to avoid dividing by zero, and
// without a parent the size is used as it is.
void DragableWheel::ScaleTo(engine::Vector3 worldScale) {
    engine::Transform* parent = transform()->parent();
    const engine::Vector3 parentScale = parent ? parent->lossyScale() : engine::Vector3{1, 1, 1};
    auto safe = [](float v) { return v == 0 ? 1.0f : v; };
    engine::tween::Scale(transform(),
                         {worldScale.x / safe(parentScale.x), worldScale.y / safe(parentScale.y), worldScale.z / safe(parentScale.z)},
                         0.3f);
}

void DragableWheel::AllCellsExit() {
    for (WheelDropCell* cell : engine::FindObjectsOfType<WheelDropCell>()) cell->OnWheelExit();
}

void DragableWheel::OnBeginDrag(engine::PointerEventData&) {
    _heroInCar = core::HeroAnimation::instance;
    if (engine::Input::touchCount() != 1 || _canDrag) return;
    // Taken as world scale while still on the platform, so the wheel can return to this size after
    // it has lost its parent.
    _startScale = transform()->lossyScale();
    if (WheelPlatform* platform = _wheelPlatform.get()) platform->CreateNewWheel(gameObject());
    // A ski is raised through its sorting group. A plain wheel has its own sprite raised to 10 and
    // that of its first child to 11, which keeps the child in front.
    if (isSkiing) {
        if (auto* group = GetComponent<engine::SortingGroup>()) group->sortingOrder = 10;
    } else if (auto* renderer = GetComponent<engine::SpriteRenderer>()) {
        renderer->sortingOrder = 10;
        if (transform()->childCount() > 0)
            if (auto* first = transform()->GetChild(0)->gameObject()->GetComponent<engine::SpriteRenderer>()) first->sortingOrder = 11;
    }
    transform()->SetParent(nullptr, true);
    _canDrag = true;
    if (isSkiing) engine::tween::Rotate(transform(), {0, 0, 0}, 0.5f);
}

void DragableWheel::OnDrag(engine::PointerEventData& data) {
    if (!_canDrag) return;
    FollowFinger(transform(), yOffset, data.position);
    if (WheelDropCell* cell = FindCell()) {
        // Going straight from one place to another must release the old one, as the general exit
        // below is reached just when no place is near.
        if (WheelDropCell* current = _currentDropCell.get(); current && current != cell) current->OnWheelExit();
        _currentDropCell = cell;
        cell->OnWheelEnter();
        ScaleTo(cell->transform()->lossyScale());
        _isOver = true;
        return;
    }
    // Away from the places, all of them are told the wheel has left and the wheel goes back to its
    // starting size.
    AllCellsExit();
    ScaleTo(_startScale);
    if (_isOver) {
        if (WheelDropCell* current = _currentDropCell.get()) current->OnWheelExit();
        ScaleTo(_startScale);
        _isOver = false;
    }
}

void DragableWheel::OnEndDrag(engine::PointerEventData&) {
    if (!_canDrag) return;
    _canDrag = false;
    WheelDropCell* cell = FindCell();
    // The general exit comes before the chosen place is entered; the other way round would undo
    // that entry.
    AllCellsExit();
    if (cell) {
        cell->OnWheelEnter();
        ScaleTo(cell->transform()->lossyScale());
        // The dragged object goes with the drop; play its sound from the cell's side first.
        if (auto* sound = GetComponent<Sound>()) sound->PlaySound();
        if (core::HeroAnimation* hero = _heroInCar.get()) hero->PlayAnimOnPaste();
        cell->OnDrop(transform(), NameOf(wheelsPath), wheelKey);
    } else {
        ScaleTo(_startScale);
        FallAway();
    }
    // Ends dragging for good on both paths, while the wheel object itself stays to be fitted or to
    // fall.
    engine::Object::Destroy(this);
}

// The fall lasts 1.3 s and the object is destroyed after 2 s, when the movement is over.
void DragableWheel::FallAway() {
    engine::tween::MoveY(transform(), -9, 1.3f).SetEase(engine::Ease::InCubic);
    engine::Object::Destroy(gameObject(), 2.0f);
}

// A drag cut off by loss of focus ends as a miss even over a wheel place: the places are released
// and the wheel shrinks back and falls.
void DragableWheel::OnApplicationFocus(bool focused) {
    if (focused || !_canDrag) return;
    _canDrag = false;
    AllCellsExit();
    ScaleTo(_startScale);
    FallAway();
    engine::Object::Destroy(this);
}

} // namespace cars::garage
