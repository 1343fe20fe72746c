#pragma once
// A slot of the robot: holds at most one attachment; a new one sends the old one back to the bar.

#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class DragAttachments;

class ContainerAttachments : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    void SetObject(DragAttachments* attachment);
    void ReturnAttachment();
    void ClearQueue() { _queueAttachments.clear(); }
    DragAttachments* held() const { return _queueAttachments.empty() ? nullptr : _queueAttachments.front().get(); }

private:
    std::deque<engine::Ref<DragAttachments>> _queueAttachments;
};
