/*
 * Stores each object's pose relative to its parent and derives world values by walking up the
 * parent chain. World setters convert into the parent's space and end in the local setters, whose
 * Touch bumps the version, makes cached mappings stale and calls the derived class's hook. Parent
 * links and child lists are two sides of one relation, so SetParent changes both, along with the
 * scene's root list for objects without a parent. Destroyed children may linger in a list until it
 * is settled, so code here settles it before reading or editing.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeImpl.h"

namespace engine {

namespace {
// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by zero scale maps back
// to 0.
Vector3 SafeDivide(Vector3 v, Vector3 s) {
    auto d = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
} // namespace

// The copy's worldEpoch_ starts at 0, so it computes its own world mapping on first use.
Transform::Transform(const Transform& other)
    : Component(other), localPosition_(other.localPosition_), localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = Quaternion::Normalize(q);
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    // World rotation is parent * local, so the local part is the parent's inverse times the wanted
    // rotation.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

// Multiplies scales per axis and ignores rotation, so it is approximate under turned children.
// With a parent scaled (2, 1, 1) and a child turned 90 degrees about z, it reports 2 on x although
// the child's x axis is not stretched.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::DropDestroyedChildren() const {
    // A destroyed child was unlinked from its side only.
    std::erase_if(children_, [this](const Transform* c) { return c->parent_ != this; });
    childHoles_ = false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first living match is followed without backtracking: for "Arm/Hand" with two
        // children named Arm, a Hand under the second is not found.
        for (Transform* c : at->children())
            if (c->alive() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform and counts as not found.
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (parent_) {
        list = &parent_->children();
    } else {
        // Objects without a parent are ordered by their scene's root list.
        for (GameObject* g : gameObject()->scene().GetRootGameObjects()) roots.push_back(g->transform());
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        parent_->SettleChildren();
        auto& list = parent_->children_;
        auto it = std::find(list.begin(), list.end(), this);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so index is the final position: moving A to 1 in A, B, C
        // gives B, A, C. This also lets SetAsLastSibling pass a huge number.
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        parent_->OnChildrenChanged();
        return;
    }
    Runtime::Impl& rt = Rt();
    if (auto* scene = rt.FindScene(gameObject()->scene().handle)) {
        auto& list = rt.Roots(*scene);
        auto it = std::find(list.begin(), list.end(), gameObject());
        if (it == list.end()) return;
        list.erase(it);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, gameObject());
    }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

void Transform::RemoveChild(Transform* child) {
    SettleChildren();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) {
        children_.erase(it);
        OnChildrenChanged();
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // A cycle would make every walk up the parents endless.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: a transform cannot become a child of itself or of its descendants", this);
        return;
    }
    GameObject* go = gameObject();
    Runtime::Impl& rt = Rt();
    // The world pose and scene are read before the links change, because they can no longer be
    // derived from the old parent afterwards.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const int oldScene = go->scene().handle;

    if (parent_) {
        parent_->RemoveChild(this);
    } else {
        rt.RemoveRoot(go);
    }
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        newParent->OnChildrenChanged();
    } else if (!go->template_) {
        // Detached to the root: it stays in the scene it belonged to.
        rt.AddRoot(go, oldScene ? oldScene : rt.EnsureActiveScene());
    }
    PosesChanged(); // the world pose moves with the parent when the local one stays
    if (worldPositionStays) {
        // Fields are written directly so that Touch, and with it the hook, runs once for the whole
        // pose. World x 10 under an unturned parent at x 4 with scale 2 becomes local x 3.
        localPosition_ = newParent ? newParent->InverseTransformPoint(worldPos) : worldPos;
        localRotation_ = Quaternion::Normalize(newParent ? Quaternion::Inverse(newParent->rotation()) * worldRot : worldRot);
        localScale_ = newParent ? SafeDivide(worldScale, newParent->lossyScale()) : worldScale;
        Touch();
    }
    OnParentChanged();
    if (go->alive() && !go->runtimeDestroying_) {
        // No parent counts as an active one, so a detached object depends on its own switch alone.
        const bool parentActive = newParent ? newParent->gameObject()->activeInHierarchy() : true;
        rt.PropagateActive(go, parentActive);
    }
}

void Transform::DetachChildren() {
    // Iterates over a copy, since each SetParent removes an entry from the real list.
    for (Transform* c : std::vector<Transform*>(children())) c->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then translation; the parent repeats this one level up. Local x 3 with
    // scale 2 and position 4 gives 10.
    Vector3 v = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ ? parent_->TransformPoint(v) : v;
}

const Transform::WorldMapping& Transform::localToWorld() const {
    // Read once before composing: if another thread bumps it meanwhile, the result is stored under
    // the old epoch and recomputed at the next call.
    const std::uint64_t epoch = poseEpoch_.load(std::memory_order_relaxed);
    if (worldEpoch_ == epoch) return world_;
    // Scaled local axes: TransformPoint's rotation of the scaled point, one axis at a time
    // (most objects are not turned, and turning by the identity changes nothing).
    const Vector3 sx(localScale_.x, 0, 0), sy(0, localScale_.y, 0), sz(0, 0, localScale_.z);
    const bool turned = !(localRotation_ == Quaternion::identity());
    const WorldMapping local = turned ? WorldMapping{localRotation_ * sx, localRotation_ * sy, localRotation_ * sz,
                                                     localPosition_}
                                      : WorldMapping{sx, sy, sz, localPosition_};
    if (!parent_) {
        world_ = local;
    } else {
        const WorldMapping& p = parent_->localToWorld();
        // Axes are directions, so they go through the parent's axes without its origin; the origin
        // is a point and uses Apply.
        auto axis = [&p](Vector3 v) { return p.x * v.x + p.y * v.y + p.z * v.z; };
        world_ = {axis(local.x), axis(local.y), axis(local.z), p.Apply(local.origin)};
    }
    worldEpoch_ = epoch;
    return world_;
}

Vector3 Transform::InverseTransformPoint(Vector3 w) const {
    // Undoes the outermost parent first, then this level in the reverse order of TransformPoint.
    Vector3 v = parent_ ? parent_->InverseTransformPoint(w) : w;
    v = Quaternion::Inverse(localRotation_) * (v - localPosition_);
    return SafeDivide(v, localScale_);
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
// Subtracting the mapped zero point cancels the translation and leaves rotation and scale, whereas
// TransformDirection leaves rotation alone.
Vector3 Transform::TransformVector(Vector3 v) const { return TransformPoint(v) - TransformPoint({}); }
Vector3 Transform::InverseTransformVector(Vector3 v) const {
    return InverseTransformPoint(v) - InverseTransformPoint({});
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // A Self delta is turned but not scaled, so its length stays in world units.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 e, Space relativeTo) {
    Quaternion q = Quaternion::Euler(e);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Swings the offset from the pivot: position (3, 0, 0) turned 180 degrees about y around (1,
    // 0, 0) lands on (-1, 0, 0). The object itself then turns by the same amount.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target at the same position gives no direction, so the rotation stays as it was.
    if (d.sqrMagnitude() == 0) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

} // namespace engine
