#pragma once
// Owner of the robot's attachments: puts them into the bar when the robot is complete, plays
// their animations in the show, and takes them all back at reset.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "src/minigames/robot/AttachmentHelpers.h"
#include "src/minigames/robot/DragAttachments.h"

class AttachmentsController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> viewport;
    bool isShowDefaultObjects = false;

    void Awake() override { Collect(); }
    void Collect();
    void ActivateObjectToViewport();
    void ResetAttachments();
    void PlayAnimations();

    const std::vector<engine::Ref<DragAttachments>>& attachments() const { return _attachments; }

private:
    std::vector<engine::Ref<DragAttachments>> _attachments;
    engine::Ref<ShowDefaultItems> _showDefaultItems;
    bool _collected = false;
};
