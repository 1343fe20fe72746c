#pragma once
// Small extensions for string lists, vectors and scene objects.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

class ExtendedMethods {
public:
    // All of list in order (its own duplicates kept), then each item of newlist not yet in the result.
    static std::vector<std::string> Merge(const std::vector<std::string>& list, const std::vector<std::string>& newlist);

    static engine::Vector3 WithZ(engine::Vector3 xyz, float z) { return {xyz.x, xyz.y, z}; }

    // Copies every child of source, in order, under parent, keeping each child's local placement;
    // with enable, each copy is switched active.
    static void AddChildrenOf(engine::Transform* parent, const engine::Transform* source, bool enable);
};
