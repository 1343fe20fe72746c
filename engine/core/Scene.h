#pragma once
// Value handle to a loaded (or unloaded) scene.

#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Scene {
    int handle = 0;

    bool IsValid() const;
    bool isLoaded() const;
    std::string name() const;
    int buildIndex() const; // -1 when not in the build list
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene&) const = default;
};

enum class LoadSceneMode { Single, Additive };

} // namespace engine
