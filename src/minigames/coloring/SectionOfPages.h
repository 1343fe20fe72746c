#pragma once
// A section of the page-selection strip: its page buttons over its own background scenery,
// and the pop-in scenery that slides in while the section is shown.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Coloring::Scripts {

struct AnimationObject {
    engine::Ref<engine::RectTransform> animateObject;
    engine::Ref<engine::RectTransform> targetPoint;
    engine::Vector2 defaultPosition;
};

class BackgroundObjectsAnimation : public engine::Behaviour {
public:
    std::vector<AnimationObject> animationObjects;
    bool isShowed = false;

    void Awake() override;
    void OnAnimationObjects();
    void OnDisableAnimation();
    void FastHideOfObjects();
};

class SampleGame : public engine::Behaviour {
public:
    enum class SectionGameTypes { Animals = 0, WildAnimals = 1, Ocean = 2, Sweets = 3, Toys = 4, Transports = 5, Halloween = 6 };
    SectionGameTypes sectionGameType = SectionGameTypes::Animals;
};

class SectionOfPages : public SampleGame {
public:
    engine::Ref<engine::RectTransform> pagesConteiner;
    engine::Color color = engine::Color::white();
    engine::Color colorBgObjects = engine::Color::white();
    engine::Ref<engine::GameObject> bgParent;
    engine::Ref<BackgroundObjectsAnimation> bgObject;
    std::vector<engine::Ref<engine::RectTransform>> _childs;
    std::vector<engine::Ref<engine::Image>> bgPaintedObjects;
    bool isActive = false;
    float delay = 0.5f;

    void Awake() override;
    void ShowChilds();
    void HideChilds();
    // Fades every background image to `alpha` over `duration` seconds.
    void ToggleBgObject(float alpha, float duration);
    void PaintBgObject(engine::Color target);
};

} // namespace Coloring::Scripts
