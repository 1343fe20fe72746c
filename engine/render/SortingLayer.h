#pragma once
// Named sorting layers in draw order ("Default" has value 0 and is always present). Content adds
// its layers; renderers and sorting groups refer to them by id.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
public:
    // Appends a layer drawn after the existing ones; returns its id (the existing id for a known name).
    static int Add(std::string_view name);
    // Id of a layer name; 0 ("Default") for unknown names.
    static int NameToID(std::string_view name);
    static std::string IDToName(int id);
    // Position in draw order, lower first; 0 for unknown ids.
    static int GetLayerValueFromID(int id);
    // Back to only "Default" (tests).
    static void Reset();
};

} // namespace engine
