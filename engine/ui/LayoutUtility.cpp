/*
 * Answers how large a rectangle wants to be by asking the enabled layout elements on its object.
 * The single-size getters each scan the components once through LayoutProperty, while GetSizes
 * gathers three sizes in one scan with a Pick for each. Both ways follow the same rules of
 * priority and of ignored values, so a change to one must be made in the other too.
 */
#include "engine/ui/LayoutUtility.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElementInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A negative value means the element has no opinion, so it is passed over whatever its priority.
// With -1 at priority 1 and 40 at priority 0 the result is 40.
template <class Getter>
float LayoutProperty(const RectTransform* rect, Getter get, float fallback) {
    if (!rect || !rect->gameObject()) return fallback;
    float best = fallback;
    // Starting at the lowest int lets the first opinion of higher priority replace the fallback,
    // even when that opinion is smaller.
    int bestPriority = INT_MIN;
    for (Component* c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e) continue;
        // Disabled behaviours don't count; an element that is not a Behaviour has no such state
        // and is always asked.
        if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
        float value = get(*e);
        if (value < 0) continue;
        int priority = e->layoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

// Highest priority wins; among equal priorities the largest value.
struct Pick {
    float value;
    int priority = INT_MIN;
    void Offer(float v, int p) {
        if (v < 0) return;
        if (p > priority) {
            value = v;
            priority = p;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

} // namespace

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    // Each size has its own Pick, so min may come from one component and preferred from another.
    Pick pMin{0}, pPreferred{0}, pFlexible{0};
    if (rect && rect->gameObject())
        for (Component* c : rect->gameObject()->components()) {
            auto* e = dynamic_cast<ILayoutElement*>(c);
            if (!e) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->isActiveAndEnabled()) continue;
            int priority = e->layoutPriority();
            pMin.Offer(axis == 0 ? e->minWidth() : e->minHeight(), priority);
            pPreferred.Offer(axis == 0 ? e->preferredWidth() : e->preferredHeight(), priority);
            pFlexible.Offer(axis == 0 ? e->flexibleWidth() : e->flexibleHeight(), priority);
        }
    min = pMin.value;
    // Since the two can come from different elements, preferred may be the smaller: min 50 and
    // preferred 30 give 50.
    preferred = pPreferred.value > min ? pPreferred.value : min;
    flexible = pFlexible.value;
}

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float preferred = axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0)
                                : LayoutProperty(rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // The raised minimum costs a second scan of the components, which GetSizes avoids.
    float min = GetMinSize(rect, axis);
    return preferred > min ? preferred : min;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : LayoutProperty(rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}

} // namespace engine
