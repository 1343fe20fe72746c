#pragma once
// References to content held by components and set by the scene: one key, or one label.

#include <string>

#include "engine/content/Content.h"

namespace engine {

struct AssetReference {
    std::string key;

    bool RuntimeKeyIsValid() const { return !key.empty(); }
    ContentHandle LoadSceneAsync(LoadSceneMode mode = LoadSceneMode::Single, bool activateOnLoad = true,
                                 int priority = 100) const {
        return Content::LoadSceneAsync(key, mode, activateOnLoad, priority);
    }
};

struct AssetLabelReference {
    std::string labelString;
};

} // namespace engine
