/*
 * Moves an object to the weighted average of its source transforms, once per frame. Constraints
 * enrol in Awake with a system that is created on first use, and leave its list in OnDestroy.
 * After LateUpdate the system calls Apply on the listed constraints, so they read poses that the
 * frame's LateUpdate has already set.
 */
#include "engine/kits/constraint/ParentConstraint.h"

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Runs every live constraint once per frame, after LateUpdate.
class ParentConstraintSystem final : public System {
public:
    std::vector<Ref<ParentConstraint>> constraints;

    // Ahead of the other after-LateUpdate work, so trails sample the constrained pose.
    int order() const override { return -100; }

    void OnAfterLateUpdate() override {
        // A constraint added while applying waits for the next frame.
        const size_t count = constraints.size();
        // The second test guards against the list shrinking while Apply runs; indexing also
        // survives a reallocation, which iterators would not.
        for (size_t i = 0; i < count && i < constraints.size(); ++i)
            if (ParentConstraint* c = constraints[i].get()) c->Apply();
        // Dead references are removed only after the loop, so the indices do not shift under it.
        std::erase_if(constraints, [](const Ref<ParentConstraint>& c) { return !c.get(); });
    }

    // Null without a runtime or when it accepts no systems; callers then skip their work.
    static ParentConstraintSystem* Get() {
        Runtime* runtime = Runtime::current();
        if (!runtime || !runtime->acceptsSystems()) return nullptr;
        if (auto* s = runtime->GetSystem<ParentConstraintSystem>()) return s;
        return runtime->AddSystem(std::make_unique<ParentConstraintSystem>());
    }
};

} // namespace

int ParentConstraint::AddSource(ConstraintSource source) {
    sources_.push_back(std::move(source));
    return sourceCount() - 1;
}

ConstraintSource ParentConstraint::GetSource(int index) const {
    if (index < 0 || index >= sourceCount()) return {};
    return sources_[static_cast<size_t>(index)];
}

void ParentConstraint::SetSource(int index, ConstraintSource source) {
    if (index < 0 || index >= sourceCount()) return;
    sources_[static_cast<size_t>(index)] = std::move(source);
}

// Later sources move down by one, so indices returned earlier by AddSource no longer match them.
void ParentConstraint::RemoveSource(int index) {
    if (index < 0 || index >= sourceCount()) return;
    sources_.erase(sources_.begin() + index);
}

void ParentConstraint::SetSources(std::vector<ConstraintSource> sources) { sources_ = std::move(sources); }

void ParentConstraint::Apply() {
    if (!active_ || !isActiveAndEnabled()) return;
    float total = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    for (const ConstraintSource& source : sources_) {
        Transform* t = source.sourceTransform.get();
        if (!t || source.weight <= 0) continue;
        const float w = source.weight;
        position += t->position() * w;
        // Blend rotations one at a time so that each source pulls by its share of the weight.
        rotation = total == 0 ? t->rotation() : Quaternion::Slerp(rotation, t->rotation(), w / (total + w));
        total += w;
    }
    // With no live source of positive weight the object keeps its pose, and the division below
    // cannot be by zero.
    if (total <= 0) return;
    Transform* own = transform();
    own->SetPosition(position / total);
    own->SetRotation(rotation);
}

void ParentConstraint::Awake() {
    if (auto* system = ParentConstraintSystem::Get()) system->constraints.emplace_back(this);
}

void ParentConstraint::OnDestroy() {
    if (auto* system = ParentConstraintSystem::Get())
        std::erase_if(system->constraints, [this](const Ref<ParentConstraint>& c) { return c.get() == this; });
}

} // namespace engine
