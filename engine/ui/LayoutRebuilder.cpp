#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ModuleState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutElementInterfaces.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The current runtime's (a new runtime starts with none).
struct Marks {
    std::vector<Ref<RectTransform>> roots;
    bool rebuilding = false;
};
Marks& State() { return ModuleState<Marks>::Get(); }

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
        if (child->isRectTransform()) Collect(static_cast<RectTransform*>(child), out);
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

bool HasLayoutGroup(const Transform* t) {
    for (Component* c : t->gameObject()->components())
        if (auto* g = dynamic_cast<LayoutGroup*>(c); g && g->alive() && g->isActiveAndEnabled()) return true;
    return false;
}

// A group lays out its children from their reported sizes, so a change in a child may move its
// siblings: the rebuild starts at the topmost of the unbroken chain of groups above.
RectTransform* LayoutRoot(RectTransform* rect) {
    RectTransform* root = rect;
    for (Transform* p = rect->parent(); p && p->isRectTransform() && HasLayoutGroup(p); p = p->parent())
        root = static_cast<RectTransform*>(p);
    return root;
}

bool Alive(const Ref<RectTransform>& r) { return r.get() && r->alive() && r->gameObject(); }

} // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    Marks& marks = State();
    if (marks.rebuilding || !rect || !rect->alive() || !rect->gameObject()) return;
    RectTransform* root = LayoutRoot(rect);
    // Marks come in bursts for the same root; the newest is checked first.
    for (auto it = marks.roots.rbegin(); it != marks.roots.rend(); ++it)
        if (it->get() == root) return;
    marks.roots.emplace_back(root);
}

bool LayoutRebuilder::pending() { return !State().roots.empty(); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    Marks& marks = State();
    if (!root || marks.rebuilding) return;
    marks.rebuilding = true;
    Rebuild(root);
    marks.rebuilding = false;
}

void LayoutRebuilder::RebuildMarked() {
    Marks& marks = State();
    if (marks.rebuilding || marks.roots.empty()) return;
    std::vector<Ref<RectTransform>> roots;
    roots.swap(marks.roots);
    std::erase_if(roots, [](const Ref<RectTransform>& r) { return !Alive(r); });
    // Only what a full pass over the visible canvases would reach. A root inside another one
    // that is laid out goes with it: shallower roots are decided first.
    std::unordered_set<const Transform*> canvases;
    for (Canvas* canvas : Canvas::DrawOrder()) canvases.insert(canvas->transform());
    auto depth = [](const Transform* t) {
        int d = 0;
        for (; t; t = t->parent()) ++d;
        return d;
    };
    std::vector<std::pair<int, RectTransform*>> byDepth;
    for (const Ref<RectTransform>& r : roots) byDepth.emplace_back(depth(r.get()), r.get());
    std::stable_sort(byDepth.begin(), byDepth.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_set<const Transform*> chosen;
    std::vector<RectTransform*> work;
    for (const auto& [d, rt] : byDepth) {
        bool shown = false, covered = false;
        for (const Transform* t = rt; t && !covered; t = t->parent()) {
            covered = t != rt && chosen.count(t);
            shown = shown || canvases.count(t);
        }
        if (shown && !covered && chosen.insert(rt).second) work.push_back(rt);
    }
    marks.rebuilding = true;
    for (RectTransform* rt : work) Rebuild(rt);
    marks.rebuilding = false;
}

void LayoutRebuilder::RebuildAll() {
    Marks& marks = State();
    if (marks.rebuilding) return;
    marks.rebuilding = true;
    for (Canvas* canvas : Canvas::DrawOrder())
        if (RectTransform* rt = canvas->rectTransform()) Rebuild(rt);
    marks.rebuilding = false;
    marks.roots.clear();
}

} // namespace engine
