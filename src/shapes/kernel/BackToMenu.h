#pragma once
// Leaves the shapes game for the app's menu: closes every screen, tears the kernel and its
// services down and loads the menu behind the loading screen.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Shapes {

class BackToMenu : public engine::Behaviour {
public:
    static inline engine::Ref<BackToMenu> instance;

    // A second start scene's copy (its kernel destroys itself) must not take the place of the live one.
    void Awake() override {
        if (!instance) instance = this;
    }
    void ToMenu();
};

} // namespace Game::Shapes
