#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
// Derived transforms (the ui module's RectTransform) extend it; see GameObject::Create.

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other); // pose only; no parent, no children
    ~Transform() override;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q); // normalised; a zero quaternion becomes identity
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const; // each in [0, 360)
    void SetLocalEulerAngles(Vector3 e);

    // World pose.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    Vector3 right() const;   // world +x of this object
    Vector3 up() const;      // world +y
    Vector3 forward() const; // world +z

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const {
        SettleChildren();
        return children_;
    }
    Transform* Find(std::string_view childName) const; // direct child by name; "a/b" walks down
    bool IsChildOf(const Transform* ancestor) const;   // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling();
    void SetAsLastSibling();
    void DetachChildren();

    // Space conversions.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    enum class Space { World, Self };
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform* target, Vector3 worldUp = Vector3(0, 1, 0));

    // Bumped on every write to this transform's local pose (not by parents' moves).
    unsigned poseVersion() const { return poseVersion_; }

    // Local-to-world mapping as axes and origin, kept until any pose or parent changes anywhere,
    // so that drawing many objects under one parent composes each level once. It may round
    // differently from TransformPoint in the last bit; use it where that cannot matter.
    struct WorldMapping {
        Vector3 x, y, z, origin;
        Vector3 Apply(Vector3 p) const { return origin + x * p.x + y * p.y + z * p.z; }
    };
    const WorldMapping& localToWorld() const;
    // Changes whenever any pose or parent changes (what cached world values are keyed on).
    static std::uint64_t poseEpoch() { return poseEpoch_.load(std::memory_order_relaxed); }

    // Set by transforms that lay out rectangles (the ui module's), so hot paths can tell
    // without a cast.
    bool isRectTransform() const { return isRect_; }

protected:
    bool isRect_ = false;

    // Hooks for derived transforms.
    virtual void OnLocalPoseChanged() {}
    virtual void OnParentChanged() {}
    virtual void OnChildrenChanged() {}
    // The object was switched on or off in the hierarchy by SetActive on it.
    virtual void OnActiveChanged() {}

private:
    friend class GameObject;
    friend struct Runtime::Impl;
    void RemoveChild(Transform* child);
    // Children destroyed one at a time leave the list in one pass, at its next read (or before
    // their memory goes), so that destroying many children of one parent stays linear.
    void SettleChildren() const {
        if (childHoles_) DropDestroyedChildren();
    }
    void DropDestroyedChildren() const;
    void Touch() {
        ++poseVersion_;
        PosesChanged();
        OnLocalPoseChanged();
    }
    // Every cached world mapping goes stale (atomic: runtimes may live on several threads).
    static void PosesChanged() { poseEpoch_.fetch_add(1, std::memory_order_relaxed); }

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    mutable std::vector<Transform*> children_;
    mutable bool childHoles_ = false;
    unsigned poseVersion_ = 0;
    mutable WorldMapping world_;
    mutable std::uint64_t worldEpoch_ = 0; // never current: the epoch starts at 1
    static inline std::atomic<std::uint64_t> poseEpoch_{1};
};

} // namespace engine
