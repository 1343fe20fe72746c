#pragma once
// Creates the cars game's shared managers object (tagged "Managers": scene switcher, car keeper,
// parts loader) once: when none exists yet it copies the template and keeps it across loads.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace cars::core {

class ManagersController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> managersTemplate;
    void Awake() override;
};

} // namespace cars::core
