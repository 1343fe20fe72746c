#pragma once
// Alpha, interactability and raycast blocking for a whole UI subtree. Groups nest by
// multiplying alpha and and-ing the flags, up to a group that ignores its parents.

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Combined over the enabled groups from `object` up.
    static float GroupAlpha(const GameObject* object);
    static bool GroupsAllowInteraction(const GameObject* object);
    static bool GroupsBlockRaycasts(const GameObject* object);
};

} // namespace engine
