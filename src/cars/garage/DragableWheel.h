#pragma once
// A wheel (or a ski) dragged off its platform with one finger: over a wheel place of the car the
// place fades its wheel and the dragged one takes the place's size; dropped there the car is fitted
// with it; dropped elsewhere it shrinks back and falls off the screen.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace cars::core {
class HeroAnimation;
}

namespace cars::garage {

class WheelDropCell;
class WheelPlatform;

class DragableWheel : public engine::Behaviour {
public:
    enum class WheelsPath { Halloween = 0, Christmas = 1, City = 2, Construction = 3 };
    static std::string NameOf(WheelsPath path);

    std::string wheelKey;
    bool isSkiing = false;
    WheelsPath wheelsPath = WheelsPath::Christmas;
    bool _isOver = false;
    engine::Ref<WheelDropCell> _currentDropCell;
    engine::Vector3 _startScale;
    engine::Ref<WheelPlatform> _wheelPlatform;
    bool _canDrag = false;
    engine::Ref<core::HeroAnimation> _heroInCar;
    float yOffset = 1;

    void Start() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnApplicationFocus(bool focused) override;

    // The wheel place within a unit of the wheel, or none.
    WheelDropCell* FindCell() const;

private:
    void ScaleTo(engine::Vector3 worldScale);
    void AllCellsExit();
    void FallAway();
};

} // namespace cars::garage
