#pragma once
// The objects and transport game: one object at a time pops up in the middle and the child
// drags it to its side; the last one placed closes the circle and brings the finale.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/minigames/hub/SceneController.h"
#include "src/minigames/transport/AnimateEnabledObjects.h"
#include "src/minigames/transport/DraggableObject.h"
#include "src/minigames/transport/EndingTween.h"
#include "src/minigames/transport/MoveCloud.h"

class ObjectsController : public SceneController {
public:
    static constexpr float kEndingDelay = 0.5f;
    static constexpr float kFinaleDelay = 4.0f;

    bool isFixedFinalObject = false;
    engine::Ref<AnimateEnabledObjects> animateEnabledObjects;
    engine::Ref<MoveCloud> moveCloud;
    engine::Ref<engine::Transform> draggableObjects;

    void TakeComponentProperties() override;
    void PlayScene() override;
    void ResetScene() override;

    void GiveNewObject(bool playSound);
    void GenerateObject();
    void EndingTween();

    size_t objectsLeft() const { return _listObjects.size(); }
    const std::vector<engine::Ref<DraggableObject>>& objects() const { return _arrayObjects; }
    // The object shown now, or null.
    DraggableObject* shown() const { return _shown.get(); }

private:
    std::vector<engine::Ref<DraggableObject>> _arrayObjects;
    std::vector<engine::Ref<DraggableObject>> _listObjects;
    std::vector<engine::Ref<::EndingTween>> _endTweens;
    engine::Ref<DraggableObject> _shown;
    bool _isTransport = false;
};
