/*
 * Keeps the queue at one entry by sending the current attachment back before a new one is added; a
 * restart only empties the queue and moves nothing.
 */
#include "src/minigames/robot/ContainerAttachments.h"

#include "src/minigames/hub/ChangeGames.h"
#include "src/minigames/robot/DragAttachments.h"

void ContainerAttachments::OnEnable() { ChangeGames::RestartAction.Add(this, &ContainerAttachments::ClearQueue); }

void ContainerAttachments::OnDisable() { ChangeGames::RestartAction.Remove(this, &ContainerAttachments::ClearQueue); }

void ContainerAttachments::SetObject(DragAttachments* attachment) {
    if (!_queueAttachments.empty()) ReturnAttachment();
    _queueAttachments.emplace_back(attachment);
}

void ContainerAttachments::ReturnAttachment() {
    if (_queueAttachments.empty()) return;
    engine::Ref<DragAttachments> held = _queueAttachments.front();
    // Removed before the call, so the slot is already empty while the attachment goes back.
    _queueAttachments.pop_front();
    if (DragAttachments* a = held.get()) a->ReturnToSelecter(false);
}
