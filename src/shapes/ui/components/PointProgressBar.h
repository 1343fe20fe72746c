#pragma once
// A bar of point images (lives, forms in play): the first Value images show, the rest hide.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "src/framework/core/ResettableComponent.h"

namespace Sarnet::Game::UI::Hero {

class PointProgressBar : public ::Game::Shapes::Engine::Components::StateComponent {
public:
    int Value() const { return mValue; }
    void SetValue(int theValue) {
        if (theValue == mValue) return;
        mValue = theValue;
        InvalidateState();
    }
    int ImageCount() const { return static_cast<int>(_Images.size()); }

protected:
    void OnExpose() override;
    void OnDispose() override { _Images.clear(); }
    void OnUpdateState() override;

private:
    int mValue = 0;
    std::vector<engine::Ref<engine::Image>> _Images;
};

} // namespace Sarnet::Game::UI::Hero
