/*
 * Adds press, sound and pulse feedback to buttons that already exist, and builds the row of busy
 * dots. The Add functions put small behaviours on the button's own object, and the pulse and
 * colour ones reach their target through a reference that is tested on each use. Order matters
 * here: a component gets its fields just after it is added, or while its object is switched off.
 */
#include "content/scenes/MenuButtons.h"

#include "content/kit/Art.h"
#include "engine/core/GameObject.h"
#include "src/shell/buttons/BtnSound.h"
#include "src/shell/buttons/ButtonController.h"

namespace playroom::content {

namespace {

// Starts the pulse once the button's size is known (its animation reads it when it starts) and
// again each time the button is shown; stops it when hidden.
class PulseWhileShown : public engine::Behaviour {
public:
    engine::Ref<ButtonAnimation> pulse;
    void OnEnable() override { StartCoroutine(Begin()); }
    void OnDisable() override {
        if (ButtonAnimation* p = pulse.get()) p->StopAnimation();
    }

private:
    engine::Routine Begin() {
        // The wait also gives AddPulse time to set the reference, which it can do only once
        // AddComponent has returned.
        co_yield nullptr;
        if (ButtonAnimation* p = pulse.get()) p->ScaleAnimation();
    }
};

// The press and release of a button bound to its colour groups.
class PressColours : public engine::Behaviour {
public:
    engine::Ref<ButtonColor> colours;
    void OnPointerDown(engine::PointerEventData&) override {
        if (ButtonColor* c = colours.get()) c->heightlightedColor();
    }
    void OnPointerUp(engine::PointerEventData&) override {
        if (ButtonColor* c = colours.get()) c->RestoreColor();
    }
};

} // namespace

ButtonColor* AddPressColours(engine::Button* button, engine::Image* icon) {
    engine::GameObject* go = button->gameObject();
    auto* colours = go->AddComponent<ButtonColor>();
    ColoredItem item;
    item.image = icon;
    item.normalColor = icon->color();
    // Cuts red, green and blue to 60% and leaves alpha alone, so 0.5 becomes 0.3. The normal
    // colour is read from the icon at this moment, so tint the icon before calling this.
    item.pressedColor = icon->color() * engine::Color{0.6f, 0.6f, 0.6f, 1};
    colours->coloredItems = {item};
    go->AddComponent<PressColours>()->colours = colours;
    return colours;
}

void AddPressFeedback(engine::Button* button) {
    engine::GameObject* go = button->gameObject();
    engine::Image* hover = MakeImage("Hover", go->transform(), {}, "ui/button", {1, 1, 1, 0});
    Stretch(hover->rectTransform());
    // The highlight covers the whole button, so it must let touches through.
    hover->raycastTarget = false;
    go->AddComponent<ButtonController>()->hover = hover;
    go->AddComponent<BtnSound>()->clickSound = Art::Clip("sounds/click");
}

ButtonAnimation* AddPulse(engine::Button* button, float delta) {
    engine::GameObject* go = button->gameObject();
    auto* animation = go->AddComponent<ButtonAnimation>();
    animation->delta = delta;
    go->AddComponent<PulseWhileShown>()->pulse = animation;
    return animation;
}

Quentavor::Misc::Preloader* MakePreloader(engine::Transform* parent, const Box& box) {
    engine::RectTransform* row = MakeRect("Preloader", parent, box);
    engine::GameObject* go = row->gameObject();
    // Off while the dots are added, so that the preloader first runs with its list and lowest
    // alpha in place.
    go->SetActive(false);
    auto* preloader = go->AddComponent<Quentavor::Misc::Preloader>();
    constexpr int kDots = 4;
    const float step = box.size.x / kDots;
    for (int i = 0; i < kDots; ++i) {
        // Centres each dot in its quarter of the row: a width of 120 gives a step of 30 and x of
        // -45, -15, 15 and 45.
        const float x = -box.size.x / 2 + step * (static_cast<float>(i) + 0.5f);
        engine::Image* dot = MakeImage("Dot" + std::to_string(i), row, {{0.5f, 0.5f}, {x, 0}, {box.size.y, box.size.y}},
                                       "ui/dot", {1, 1, 1, 1});
        dot->raycastTarget = false;
        preloader->dots.emplace_back(dot);
    }
    preloader->minAlpha = 0.25f;
    go->SetActive(true);
    return preloader;
}

} // namespace playroom::content
