#pragma once
// Makes its object follow the world position and rotation of its sources, with no rest offset.
// It is applied once per frame after every LateUpdate, so sources moved late in the frame are
// already in place. Switched off (or with no live source of positive weight) the object keeps
// wherever it was left. Children follow through the hierarchy as usual.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

struct ConstraintSource {
    Ref<Transform> sourceTransform;
    float weight = 1;
};

class ParentConstraint : public Behaviour {
public:
    int sourceCount() const { return static_cast<int>(sources_.size()); }
    // Returns the index of the new source.
    int AddSource(ConstraintSource source);
    ConstraintSource GetSource(int index) const;
    void SetSource(int index, ConstraintSource source);
    void RemoveSource(int index);
    void SetSources(std::vector<ConstraintSource> sources);

    bool constraintActive() const { return active_; }
    void SetConstraintActive(bool active) { active_ = active; }

    // Moves the object onto its sources now (the frame loop calls it after LateUpdate).
    void Apply();

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<ConstraintSource> sources_;
    bool active_ = false;
};

} // namespace engine
