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

// The layout parts of one object, found once per rebuild. Only objects with a controller
// matter: elements without one above them are never asked.
struct Node {
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers; // self controllers (size fitters) first
};

bool Usable(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

void Collect(RectTransform* rect, std::vector<Node>& out) {
    GameObject* go = rect->gameObject();
    if (!go || !go->activeInHierarchy()) return;
    Node node;
    std::vector<ILayoutController*> others;
    for (Component* c : go->components()) {
        auto* k = dynamic_cast<ILayoutController*>(c);
        if (!k || !Usable(c)) continue;
        if (dynamic_cast<ILayoutSelfController*>(c)) node.controllers.push_back(k);
        else others.push_back(k);
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) node.elements.push_back(e);
    }
    node.controllers.insert(node.controllers.end(), others.begin(), others.end());
    if (!node.controllers.empty()) out.push_back(std::move(node));
    for (Transform* child : rect->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child)) Collect(rt, out);
}

void Rebuild(RectTransform* root) {
    // Elements that are not controllers (images, texts, layout elements) compute nothing ahead;
    // groups compute their totals from their children's reported sizes, children first.
    std::vector<Node> nodes;
    Collect(root, nodes);
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputHorizontal();
    for (Node& n : nodes)
        for (ILayoutController* c : n.controllers) c->SetLayoutHorizontal();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputVertical();
    for (Node& n : nodes)
        for (ILayoutController* c : n.controllers) c->SetLayoutVertical();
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
