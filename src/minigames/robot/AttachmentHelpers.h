/*
 * Four components that act on their public fields when called and skip empty references. On paste
 * DragAttachments swaps objects through ChangeShowObjects, and at reset it hides the shown ones
 * again; it also sets an animator bool through EnableSpecialAnimation. AttachmentsController calls
 * ShowDefaultItems last in its reset, after the attachments have undone their swaps.
 */
#pragma once
// Small parts that attachments use: objects swapped when one is pasted, objects shown again at
// reset, a bool set on an animator for a special show animation, and sprites clipped by the bar.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodTable.h"
#include "engine/core/Ref.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"

class ChangeShowObjects : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> showableObject;
    std::vector<engine::Ref<engine::GameObject>> hidableObjects;
    void ChangeObjects() {
        for (auto& o : showableObject)
            if (o) o->SetActive(true);
        for (auto& o : hidableObjects)
            if (o) o->SetActive(false);
    }
    // Undoes only half of the swap: hidableObjects stay hidden here, and ShowDefaultItems can
    // bring them back if they are listed there too.
    void ResetObjects() {
        for (auto& o : showableObject)
            if (o) o->SetActive(false);
    }
};

class ShowDefaultItems : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> showableObjects;
    void ResetObjects() {
        for (auto& o : showableObjects)
            if (o) o->SetActive(true);
    }
};

class EnableSpecialAnimation : public engine::Behaviour {
public:
    std::string nameBool;
    engine::Ref<engine::Animator> targetAnimator;
    void SetBoolAnimation(bool value) {
        if (engine::Animator* a = targetAnimator.get(); a && !nameBool.empty()) a->SetBool(nameBool, value);
    }
};

class EnableMaskIteration : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;
    void MaskIteration() {
        for (auto& s : spriteRenderers)
            if (s) s->maskInteraction = engine::SpriteMaskInteraction::VisibleInsideMask;
    }
    // The static table is built once from the base's table plus MaskIteration, so the returned
    // pointer stays valid for later callers.
    const engine::MethodTable* methodTable() const override {
        static const engine::MethodTable table =
            engine::MethodTable(Behaviour::methodTable()).Add("MaskIteration", &EnableMaskIteration::MaskIteration);
        return &table;
    }
};
