/*
 * Drives the highlight through the alpha of one stored colour: 0 at start, 1 on press, then back
 * to 0 by a tween after release. Red, green and blue stay as the image had them at Start.
 */
#include "src/shell/buttons/ButtonController.h"

#include "engine/core/GameObject.h"
#include "src/shell/tween/TweenUI.h"

void ButtonController::Start() {
    _tag = gameObject()->name;
    if (engine::Image* image = hover.get()) {
        _color = image->color();
        _color.a = 0;
        image->SetColor(_color);
    }
}

void ButtonController::OnPointerDown(engine::PointerEventData&) {
    engine::Image* image = hover.get();
    if (!image) return;
    // A fade still running would write its own alpha over the full one on its next step.
    TweenUI::Stop(image, _tag);
    _color.a = 1;
    image->SetColor(_color);
}

void ButtonController::OnPointerUp(engine::PointerEventData&) {
    engine::Image* image = hover.get();
    if (!image) return;
    TweenUI::Stop(image, _tag);
    // The button can be destroyed during the half second of the fade, so the callback checks it on
    // each update.
    engine::Ref<ButtonController> self(this);
    TweenUI::Value(0.5f, 0)
        ->From(1)
        ->To(0)
        ->Ease(TweenUI::EaseType::linear)
        ->Target(image)
        ->Tags({_tag})
        ->OnUpdate([self](float alpha) {
            ButtonController* button = self.get();
            if (!button) return;
            button->_color.a = alpha;
            if (engine::Image* h = button->hover.get()) h->SetColor(button->_color);
        })
        ->Start();
}
