/*
 * Maps a press to a mix factor, 0 for normal and 1 for pressed, and applies it to every entry's
 * image and text. Press and release each raise their event, start a tween of that factor and swap
 * the first sprite. Enabling resets the factor and disabling stops both tweens.
 */
#include "src/shell/buttons/CustomButtonColor.h"

#include "engine/core/Event.h"

#include <algorithm>

#include "src/shell/sounds/PlaySound.h"

void CustomButtonColor::ButtonImage::SetColorLerp(float f) const {
    engine::Color from = colorNormal, to = colorPressed;
    // A template replaces both of the entry's own colours, not just one.
    if (CustomButtonColorTemplate* shared = prefabColor.get()) {
        from = shared->normal;
        to = shared->pressed;
    }
    f = std::clamp(f, 0.0f, 1.0f);
    // Each channel is mixed by itself: from 1 to 0.5 at f = 0.5 gives 0.75.
    const engine::Color c{from.r + (to.r - from.r) * f, from.g + (to.g - from.g) * f, from.b + (to.b - from.b) * f,
                          from.a + (to.a - from.a) * f};
    if (engine::Image* i = image.get()) i->SetColor(c);
    if (engine::Text* t = text.get()) t->SetColor(c);
}

void CustomButtonColor::SetImagesLerp(float f) const {
    for (const ButtonImage& entry : images) entry.SetColorLerp(f);
}

// A disable can stop a tween halfway, so the tint is put back to normal here.
void CustomButtonColor::OnEnable() { SetImagesLerp(0); }

void CustomButtonColor::OnDisable() {
    if (downTween) downTween->Stop();
    if (upTween) upTween->Stop();
    // Dropping the pointers keeps a later disable from stopping the same tweens again.
    downTween = nullptr;
    upTween = nullptr;
}

std::shared_ptr<TweenUi::Base> CustomButtonColor::StartLerp(float from, float to, float time) {
    return TweenUi::Value(time, 0)
        ->From(from)
        ->To(to)
        ->Ease(TweenUi::EaseType::linear)
        ->OnUpdate(engine::IfAlive(this, [](CustomButtonColor* button, float f) { button->SetImagesLerp(f); }))
        ->Start();
}

void CustomButtonColor::ShowSprite(bool pressed) {
    if (images.empty()) return;
    const ButtonImage& first = images.front();
    // Without a pressed sprite nothing is swapped, on release either, so the image keeps the
    // sprite it has.
    if (!first.pressedSprite) return;
    if (engine::Image* i = first.image.get()) i->SetSprite(pressed ? first.pressedSprite.get() : first.normalSprite.get());
}

// Press and release tweens run side by side; the later-started one applies last in a frame.
void CustomButtonColor::OnPointerDown(engine::PointerEventData&) {
    onPointerDown.Invoke();
    downTween = StartLerp(0, 1, pressTime);
    ShowSprite(true);
}

void CustomButtonColor::OnPointerUp(engine::PointerEventData&) {
    onPointerUp.Invoke();
    // Starts from the full pressed colour, however far the press tween had come.
    upTween = StartLerp(1, 0, releaseTime);
    ShowSprite(false);
}

void CustomButtonColor::OnPointerClick(engine::PointerEventData&) {
    onClick.Invoke();
    engine::AudioClip* clip = clickSound.get();
    if (!clip) return;
    // Without a separate audio target the button itself serves as the sound's place.
    engine::Component* where = audioTarget ? audioTarget.get() : this;
    VornelExtensions::PlaySound(where, clip, volume);
}
