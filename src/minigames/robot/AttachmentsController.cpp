/*
 * Moves the cells, with the attachments in them, between this object and the bar; Collect builds
 * the list that the other methods walk and runs first in both the fill and the reset.
 */
#include "src/minigames/robot/AttachmentsController.h"

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"

void AttachmentsController::Collect() {
    // An empty result is tried again on the next call, but a filled list is kept: running
    // TakeProperties again could record a pasted attachment's slot as its home cell.
    if (_collected && !_attachments.empty()) return;
    _collected = true;
    _attachments.clear();
    for (DragAttachments* a : gameObject()->GetComponentsInChildren<DragAttachments>(true)) {
        _attachments.emplace_back(a);
        a->TakeProperties();
    }
    if (isShowDefaultObjects) _showDefaultItems = gameObject()->GetComponent<ShowDefaultItems>();
}

void AttachmentsController::ActivateObjectToViewport() {
    Collect();
    for (auto& a : _attachments) {
        if (!a) continue;
        if (engine::Transform* cellT = a->cell()) cellT->SetParent(viewport.get(), false);
        a->ActivateObject();
    }
}

void AttachmentsController::ResetAttachments() {
    Collect();
    for (auto& a : _attachments) {
        if (!a) continue;
        // The attachment goes back under its cell first, so it travels with the cell to this
        // object.
        a->ResetAttachment();
        if (engine::Transform* cellT = a->cell()) cellT->SetParent(transform(), false);
    }
    if (isShowDefaultObjects)
        if (ShowDefaultItems* items = _showDefaultItems.get()) items->ResetObjects();
}

void AttachmentsController::PlayAnimations() {
    for (auto& a : _attachments)
        if (a) a->PlayAnimation(true);
}
