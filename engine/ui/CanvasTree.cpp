#include "engine/ui/CanvasTree.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"

namespace engine {

namespace {

void Visit(Transform* t, const Transform* root, const Camera* camera, float alpha, bool blocks,
           CanvasTree::Visitor& visitor) {
    GameObject* go = t->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (t != root)
        if (Canvas* c = go->GetComponent<Canvas>(); c && (!c->enabled() || c->overrideSorting)) return;

    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->isActiveAndEnabled()) continue;
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
        } else {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
        }
    }

    MaskBase* mask = nullptr;
    for (MaskBase* m : go->GetComponents<MaskBase>())
        if (m->isActiveAndEnabled()) {
            mask = m;
            break;
        }
    auto* fullMask = dynamic_cast<Mask*>(mask);
    for (Graphic* g : go->GetComponents<Graphic>()) {
        if (!g->isActiveAndEnabled()) continue;
        visitor.OnGraphic(*g, alpha, blocks, !(fullMask && !fullMask->showMaskGraphic));
    }
    if (mask) visitor.OnPushClip(mask->ScreenClipRect(camera));
    // Copy: a visitor's graphic may not change the tree, but be safe against it.
    const std::vector<Transform*> children = t->children();
    for (Transform* child : children) Visit(child, root, camera, alpha, blocks, visitor);
    if (mask) visitor.OnPopClip();
}

} // namespace

void CanvasTree::Walk(Canvas& canvas, const Camera* camera, Visitor& visitor) {
    Transform* root = canvas.transform();
    if (!root) return;
    GameObject* parent = root->parent() ? root->parent()->gameObject() : nullptr;
    float alpha = parent ? CanvasGroup::GroupAlpha(parent) : 1.0f;
    bool blocks = parent ? CanvasGroup::GroupsBlockRaycasts(parent) : true;
    Visit(root, root, camera, alpha, blocks, visitor);
}

} // namespace engine
