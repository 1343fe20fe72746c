/*
 * Merges string lists without adding repeats and copies the children of one transform under
 * another.
 */
#include "src/foundation/ExtendedMethods.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

std::vector<std::string> ExtendedMethods::Merge(const std::vector<std::string>& list,
                                                const std::vector<std::string>& newlist) {
    std::vector<std::string> merged = list;
    // The search covers merged, not list, so repeats within newlist are dropped too: {a, a} with
    // {b, b, a} gives {a, a, b}.
    for (const std::string& item : newlist)
        if (std::find(merged.begin(), merged.end(), item) == merged.end()) merged.push_back(item);
    return merged;
}

void ExtendedMethods::AddChildrenOf(engine::Transform* parent, const engine::Transform* source, bool enable) {
    // Children are collected first: copying into a parent below the source must not extend the loop.
    std::vector<const engine::GameObject*> children;
    for (int i = 0; i < source->childCount(); ++i) children.push_back(source->GetChild(i)->gameObject());
    for (const engine::GameObject* child : children) {
        engine::GameObject* copy = engine::Instantiate(child, parent, false);
        // Without enable the copy's active state is left as Instantiate made it.
        if (enable) copy->SetActive(true);
    }
}
