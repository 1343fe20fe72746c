/*
 * Gathers the child images on expose, then enables each one whose index lies below the value.
 */
#include "src/shapes/ui/components/PointProgressBar.h"

#include "engine/core/GameObject.h"

namespace Sarnet::Game::UI::Hero {

void PointProgressBar::OnExpose() {
    StateComponent::OnExpose();
    _Images.clear();
    for (engine::Image* image : gameObject()->GetComponentsInChildren<engine::Image>(true))
        _Images.emplace_back(image);
    InvalidateState();
}

void PointProgressBar::OnUpdateState() {
    // A value of 3 enables indices 0 to 2; zero or less disables them all.
    for (std::size_t i = 0; i < _Images.size(); ++i)
        if (_Images[i]) _Images[i]->SetEnabled(static_cast<int>(i) < mValue);
}

} // namespace Sarnet::Game::UI::Hero
