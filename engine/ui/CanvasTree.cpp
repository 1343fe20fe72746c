/*
 * Walks a canvas's objects depth first and reports graphics and clip rectangles to a visitor.
 * Alpha and raycast blocking travel down by value, so siblings do not affect each other. Each
 * object reports its own graphics, then pushes its clip, visits its children and pops the clip.
 */
#include "engine/ui/CanvasTree.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

RectTransform::UiParts FindParts(const GameObject& go) {
    RectTransform::UiParts parts;
    for (Canvas* c : go.GetComponents<Canvas>())
        if (!parts.canvas) parts.canvas = c;
    parts.groups = go.GetComponents<CanvasGroup>();
    parts.masks = go.GetComponents<MaskBase>();
    parts.graphics = go.GetComponents<Graphic>();
    return parts;
}

void Visit(Transform* t, const Transform* root, const Camera* camera, float alpha, bool blocks,
           CanvasTree::Visitor& visitor) {
    GameObject* go = t->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    // UI objects keep what they carry between frames; anything else is looked at afresh. Read
    // again after each graphic: a visitor should not add components, but must not crash if so.
    std::optional<RectTransform::UiParts> found; // left empty on UI objects: no vectors to set up
    if (!t->isRectTransform()) found = FindParts(*go);
    auto partsNow = [&]() -> const RectTransform::UiParts& {
        return found ? *found : static_cast<RectTransform*>(t)->uiParts();
    };
    // This reference is last used before the first visitor call; the graphics loop fetches the
    // parts anew each time.
    const RectTransform::UiParts& parts = partsNow();
    // The starting object is exempt, because a canvas with its own sorting must still be walkable
    // as a root.
    if (t != root)
        if (Canvas* c = parts.canvas; c && (!c->enabled() || c->overrideSorting)) return;

    for (CanvasGroup* g : parts.groups) {
        if (!g->isActiveAndEnabled()) continue;
        if (g->ignoreParentGroups) {
            // An inherited 0.5 with a group alpha of 0.8 gives 0.8 here, but 0.4 in the other
            // branch.
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }

    MaskBase* mask = nullptr;
    for (MaskBase* m : parts.masks)
        if (m->isActiveAndEnabled()) {
            mask = m;
            break;
        }
    auto* fullMask = dynamic_cast<Mask*>(mask);
    // Only a Mask can hide its own graphic, and the visitor is still told of it, with `drawn`
    // false.
    const bool drawn = !(fullMask && !fullMask->showMaskGraphic);
    for (std::size_t i = 0; i < partsNow().graphics.size(); ++i) {
        Graphic* g = partsNow().graphics[i];
        if (g->alive() && g->isActiveAndEnabled()) visitor.OnGraphic(*g, alpha, blocks, drawn);
    }
    // Pushed after the object's own graphics, so the clip covers only its descendants. The pop
    // tests the same pointer, which keeps the pair balanced.
    if (mask) visitor.OnPushClip(mask->ScreenClipRect(camera));
    const std::vector<Transform*>& children = t->children();
    for (std::size_t i = 0; i < children.size(); ++i) Visit(children[i], root, camera, alpha, blocks, visitor);
    if (mask) visitor.OnPopClip();
}

} // namespace

void CanvasTree::Walk(Canvas& canvas, const Camera* camera, Visitor& visitor) {
    Transform* root = canvas.transform();
    if (!root) return;
    // Starts at the parent because Visit applies the root's own groups; starting at the root would
    // count them twice.
    GameObject* parent = root->parent() ? root->parent()->gameObject() : nullptr;
    float alpha = parent ? CanvasGroup::GroupAlpha(parent) : 1.0f;
    bool blocks = parent ? CanvasGroup::GroupsBlockRaycasts(parent) : true;
    Visit(root, root, camera, alpha, blocks, visitor);
}

} // namespace engine
