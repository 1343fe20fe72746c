/*
 * Lets a car's wheels be changed in the garage. Dropping a wheel on a wheel place records its key
 * on the car, clears the place, and loads the new template, which is fitted only if the car still
 * carries that key when the load ends. Cells react to the garage and track events as well, which
 * set wheel rotation, opacity and the physics of skiing cars. Wheel bodies are reached through the
 * joints of the one current car, so a cell's physics calls act on the whole car. A platform sinks,
 * shows a copy of the taken wheel and rises again.
 */
#include "src/cars/garage/WheelDepartment.h"

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "src/cars/core/CarScenesManager.h"
#include "src/cars/core/CarWheel.h"
#include "src/cars/core/ResourcesManager.h"
#include "src/cars/garage/DragableSticker.h"
#include "src/cars/garage/PaintDepartment.h"

namespace cars::garage {

using engine::GameObject;

namespace {

// Gathers the bodies hanging on the joints of the current car. Empty joints and joints without a
// body are skipped, and with no car the result is empty, so callers can loop over it without
// checks.
std::vector<engine::Rigidbody2D*> WheelBodies() {
    std::vector<engine::Rigidbody2D*> bodies;
    if (core::CarWheel* car = core::CarWheel::instance.get())
        for (const auto& joint : car->wheels)
            if (engine::WheelJoint2D* j = joint.get())
                if (engine::Rigidbody2D* body = j->connectedBody()) bodies.push_back(body);
    return bodies;
}

} // namespace

// ---- WheelDropCell ----

engine::Rigidbody2D* WheelDropCell::_rigidbody2D() const { return GetComponent<engine::Rigidbody2D>(); }
engine::PolygonCollider2D* WheelDropCell::_polygonCollider2D() const { return GetComponent<engine::PolygonCollider2D>(); }

// Places are found by child name, so a car without middle wheels simply gets fewer cells. A place
// that already has a cell is passed over, which lets PrepareCar run again on the same car without
// doubling event handlers.
void WheelDropCell::AddToCar(core::CarView* car) {
    if (!car) return;
    for (core::WheelPosition position : {core::WheelPosition::Front, core::WheelPosition::Rear,
                                         core::WheelPosition::MiddleFront, core::WheelPosition::MiddleRear}) {
        engine::Transform* slot = car->transform()->Find(core::CarView::GetWheelName(position));
        if (!slot || slot->gameObject()->GetComponent<WheelDropCell>()) continue;
        auto* cell = slot->gameObject()->AddComponent<WheelDropCell>();
        cell->wheelPosition = position;
        cell->_isSki = car->isSkiingCar;
    }
}

// The four handlers added here are the ones OnDestroy removes; keep both lists equal. subscribed_
// tells OnDestroy whether this method ever ran.
void WheelDropCell::Start() {
    _wheelSprite = GetComponent<engine::SpriteRenderer>();
    core::CarScenesManager::onGarageLoaded.Add(this, &WheelDropCell::ResetRotationOfWheel);
    core::CarScenesManager::onGarageLoaded.Add(this, &WheelDropCell::SkiInGarage);
    core::CarScenesManager::onTrackLoad.Add(this, &WheelDropCell::WheelOpacityInstantly);
    core::CarScenesManager::onTrackLoad.Add(this, &WheelDropCell::SkiOutOfGarage);
    subscribed_ = true;
}

void WheelDropCell::OnDestroy() {
    if (_wheelHandle) engine::Content::Release(_wheelHandle);
    _wheelHandle = nullptr;
    if (!subscribed_) return;
    core::CarScenesManager::onGarageLoaded.Remove(this, &WheelDropCell::ResetRotationOfWheel);
    core::CarScenesManager::onGarageLoaded.Remove(this, &WheelDropCell::SkiInGarage);
    core::CarScenesManager::onTrackLoad.Remove(this, &WheelDropCell::WheelOpacityInstantly);
    core::CarScenesManager::onTrackLoad.Remove(this, &WheelDropCell::SkiOutOfGarage);
}

// A drop both updates the car's data and swaps the visible wheel. ChangeWheel has to come before
// LoadWheel, because the load's callback compares the car's key for this place with the dropped
// key.
void WheelDropCell::OnDrop(engine::Transform* wheelTransform, const std::string& mainPath, const std::string& wheelKey) {
    // A second drop within a second cancels the pending freeze, so the wheels get a full second of
    // free movement after the latest drop.
    delay.Kill();
    if (core::CarView* car = core::CarView::instance.get()) car->ChangeWheel(wheelKey, wheelPosition);
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = transform()->childCount() - 1; i >= 0; --i) engine::Object::Destroy(transform()->GetChild(i)->gameObject());
    if (wheelTransform) engine::Object::Destroy(wheelTransform->gameObject());
    LoadWheel(mainPath, wheelKey);
    OnWheelExit();
    // Lifts the X freeze on all wheels of the car, not just this one; FreezeByX puts it back after
    // one second.
    for (engine::Rigidbody2D* body : WheelBodies()) body->SetConstraints(engine::RigidbodyConstraints2D::None);
    engine::Ref<WheelDropCell> self(this);
    delay = engine::tween::DelayedCall(this, 1.0f, [self] {
        if (WheelDropCell* cell = self.get()) cell->FreezeByX();
    }, true);
    ResetRotationOfWheel();
}

// With mainPath "Sport" and wheelKey "W3" the content key is "WheelsSport/W3" plus the common
// suffix. No slash stands between "Wheels" and mainPath.
void WheelDropCell::LoadWheel(const std::string& mainPath, const std::string& wheelKey) {
    const std::string key = "Wheels" + mainPath + "/" + wheelKey + core::ResourcesManager::kSuffix;
    engine::ContentHandle handle = engine::Content::LoadAssetAsync<GameObject>(key);
    engine::Ref<WheelDropCell> self(this);
    const core::WheelPosition position = wheelPosition;
    handle->OnCompleted([self, wheelKey, position](engine::AsyncOperation& op) {
        auto loaded = std::static_pointer_cast<engine::ContentOperation>(op.shared_from_this());
        WheelDropCell* cell = self.get();
        core::CarView* car = core::CarView::instance.get();
        auto* wheel = loaded->Result<GameObject>();
        // A wheel dropped later on this place wins, whichever load ends first.
        if (!cell || !car || !wheel || car->GetWheelKey(position) != wheelKey) {
            // Say A and then B are dropped and A's load ends last: the car's key is B by then, so
            // A is released and B stays fitted. The same exit gives back the load when it yields
            // no object, or when the cell or the car is gone.
            engine::Content::Release(loaded);
            return;
        }
        // The new wheel is fitted before the previous load is released, so the old pictures are
        // not let go while the old wheel may still show them.
        car->SetWheel(position, wheel);
        // The fitted wheel shares its template's pictures: keep that load while it is on the car.
        if (cell->_wheelHandle) engine::Content::Release(cell->_wheelHandle);
        cell->_wheelHandle = loaded;
    });
}

// Moves the alpha of the cell's own sprite and of those below it from their present value to the
// target in 0.3 s, so a fade reversed halfway continues without a jump.
void WheelDropCell::Fade(float alpha) {
    std::vector<engine::SpriteRenderer*> sprites;
    if (engine::SpriteRenderer* own = _wheelSprite.get()) sprites.push_back(own);
    // The search can return the cell's own sprite too; leaving it out keeps it from getting two
    // tweens.
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(false))
        if (r != _wheelSprite.get()) sprites.push_back(r);
    for (engine::SpriteRenderer* r : sprites) {
        // Enter and exit can follow each other within 0.3 s; without this, two tweens would write
        // opposite alphas to one sprite.
        engine::tween::KillTweensOf(r);
        engine::Ref<engine::SpriteRenderer> ref(r);
        engine::tween::To<float>(
            r, [ref] { return ref ? ref->color.a : 0.0f; },
            [ref](float a) {
                if (engine::SpriteRenderer* s = ref.get()) s->color.a = a;
            },
            alpha, 0.3f);
    }
}

void WheelDropCell::OnWheelEnter() { Fade(0); }
void WheelDropCell::OnWheelExit() { Fade(1); }

// Writes the alpha directly on track load, where Fade would need 0.3 s.
void WheelDropCell::WheelOpacityInstantly() {
    if (engine::SpriteRenderer* own = _wheelSprite.get()) own->color.a = 1;
    for (engine::SpriteRenderer* r : GetComponentsInChildren<engine::SpriteRenderer>(false)) r->color.a = 1;
}

// Turns every wheel of the car to angle 0. Each cell is subscribed, so one garage event repeats
// this per cell with the same result.
void WheelDropCell::ResetRotationOfWheel() {
    for (engine::Rigidbody2D* body : WheelBodies()) body->SetRotation(0);
}

void WheelDropCell::FreezeByX() {
    for (engine::Rigidbody2D* body : WheelBodies()) body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX);
}

// Counterpart of SkiOutOfGarage: on a skiing car the place itself has a dynamic body and an active
// collider in the garage, and is kinematic without collider on the track.
void WheelDropCell::SkiInGarage() {
    if (!_isSki) return;
    if (engine::Rigidbody2D* body = _rigidbody2D()) body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    if (engine::PolygonCollider2D* c = _polygonCollider2D()) c->SetEnabled(true);
}

void WheelDropCell::SkiOutOfGarage() {
    if (!_isSki) return;
    if (engine::Rigidbody2D* body = _rigidbody2D()) body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    if (engine::PolygonCollider2D* c = _polygonCollider2D()) c->SetEnabled(false);
}

// ---- WheelPlatform ----

GameObject* WheelPlatform::InstantiateNewWheel(GameObject* wheel) {
    // Needs _wheelStartPosition, which CreateNewWheel sets beforehand. The copy stays hidden and
    // its collider off until the platform's moves switch them on.
    engine::Transform* parent = wheel->transform()->parent();
    GameObject* copy = engine::Instantiate(wheel, parent, false);
    copy->name = wheel->name;
    copy->transform()->SetLocalPosition(_wheelStartPosition);
    copy->transform()->SetLocalRotation(wheel->transform()->localRotation());
    copy->transform()->SetLocalScale(wheel->transform()->localScale());
    copy->SetActive(false);
    if (auto* collider = copy->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
    return copy;
}

void WheelPlatform::CreateNewWheel(GameObject* wheel) {
    if (!wheel) return;
    _wheelStartPosition = wheel->transform()->localPosition();
    GameObject* copy = InstantiateNewWheel(wheel);
    engine::Ref<GameObject> ref(copy);
    engine::Ref<WheelPlatform> self(this);
    PopIn([ref, self] {
        GameObject* c = ref.get();
        WheelPlatform* platform = self.get();
        if (!c || !platform) return;
        c->SetActive(true);
        platform->PopUp([ref] {
            if (GameObject* up = ref.get())
                if (auto* collider = up->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
        });
    });
}

// Stores the height that PopUp returns to, so PopIn must run first. From y = 2 the platform sinks
// to -3 and later rises to 2.
void WheelPlatform::PopIn(std::function<void()> onComplete) {
    _platformStartYPosition = transform()->position().y;
    engine::tween::MoveY(transform(), _platformStartYPosition - 5, 0.75f).OnComplete(std::move(onComplete));
}

void WheelPlatform::PopUp(std::function<void()> onComplete) {
    engine::tween::MoveY(transform(), _platformStartYPosition, 0.75f).OnComplete(std::move(onComplete));
}

// ---- WheelDepartment ----

void WheelDepartment::DisableGlimbrush() {
    if (PaintDepartment* paint = PaintDepartment::instance.get())
        if (paint::Glimbrush* canvas = paint->glimbrush.get()) canvas->SetEnabled(false);
}

// Stickers still being stamped need the paint surface, so it is switched off at once only when the
// count is zero; otherwise a routine waits for that.
void WheelDepartment::PrepareCar() {
    WheelDropCell::AddToCar(core::CarView::instance.get());
    if (DragableSticker::stickersStack <= 0) DisableGlimbrush();
    else StartCoroutine(WaitingForStikers());
}

// Looks at the count every 0.1 s and ends after switching the surface off once.
engine::Routine WheelDepartment::WaitingForStikers() {
    while (DragableSticker::stickersStack > 0) co_yield engine::WaitForSeconds{0.1f};
    DisableGlimbrush();
}

} // namespace cars::garage
