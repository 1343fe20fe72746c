#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElementInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool pendingFlag = false;
bool rebuilding = false;

void Collect(RectTransform* rect, std::vector<RectTransform*>& out) {
    GameObject* go = rect->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    out.push_back(rect);
    for (Transform* child : rect->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) Collect(rt, out);
}

bool Usable(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

template <class F>
void ForElements(RectTransform* rect, F f) {
    const std::vector<Component*> components = rect->gameObject()->components();
    for (Component* c : components)
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e && Usable(c)) f(*e);
}

// Self controllers (size fitters) first, then the others (layout groups).
template <class F>
void ForControllers(RectTransform* rect, F f) {
    const std::vector<Component*> components = rect->gameObject()->components();
    for (Component* c : components)
        if (auto* s = dynamic_cast<ILayoutSelfController*>(c); s && Usable(c)) f(*s);
    for (Component* c : components)
        if (auto* k = dynamic_cast<ILayoutController*>(c); k && !dynamic_cast<ILayoutSelfController*>(c) && Usable(c))
            f(*k);
}

void Rebuild(RectTransform* root) {
    std::vector<RectTransform*> nodes;
    Collect(root, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        ForElements(*it, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    for (RectTransform* n : nodes) ForControllers(n, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        ForElements(*it, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    for (RectTransform* n : nodes) ForControllers(n, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform*) {
    if (!rebuilding) pendingFlag = true;
}

bool LayoutRebuilder::pending() { return pendingFlag; }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || rebuilding) return;
    rebuilding = true;
    Rebuild(root);
    rebuilding = false;
}

void LayoutRebuilder::RebuildAll() {
    if (rebuilding) return;
    rebuilding = true;
    for (Canvas* canvas : Canvas::DrawOrder())
        if (RectTransform* rt = canvas->rectTransform()) Rebuild(rt);
    rebuilding = false;
    pendingFlag = false;
}

} // namespace engine
