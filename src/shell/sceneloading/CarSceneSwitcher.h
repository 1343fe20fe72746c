#pragma once
// The cars game's scene switcher as the back key uses it. The cars game's manager derives from
// this and registers itself when it wakes; `live()` is empty once that component is destroyed.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class CarSceneSwitcher {
public:
    virtual ~CarSceneSwitcher() = default;
    // Loads `levelName` through GlobalSceneManager with the given loading-screen delay.
    virtual void LoadScene(const std::string& levelName, float delayScreen) = 0;

    // `self` must be the switcher's own component.
    static void Register(engine::Behaviour* self) { current_ = self; }
    static CarSceneSwitcher* live() { return dynamic_cast<CarSceneSwitcher*>(current_.get()); }

private:
    static inline engine::Ref<engine::Behaviour> current_;
};
