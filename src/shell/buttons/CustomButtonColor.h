#pragma once
// A button that tints its images and texts towards a pressed colour on press and back on
// release (short value tweens of the second UI tween engine), swaps the first image's sprite,
// raises its own press, release and click events and plays a click sound.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/shell/tween/TweenUiSecond.h"

// One normal/pressed colour pair shared by many buttons.
class CustomButtonColorTemplate : public engine::Behaviour {
public:
    engine::Color normal{1, 1, 1, 1};
    engine::Color pressed{0.5f, 0.5f, 0.5f, 1};
};

class CustomButtonColor : public engine::Behaviour {
public:
    struct ButtonImage {
        engine::Ref<CustomButtonColorTemplate> prefabColor;
        engine::Color colorNormal{1, 1, 1, 1};
        engine::Color colorPressed{0.5f, 0.5f, 0.5f, 1};
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Sprite> normalSprite;
        engine::Ref<engine::Sprite> pressedSprite;
        engine::Ref<engine::Text> text;

        // The pair (the template's when set) mixed at f, clamped to 0..1.
        void SetColorLerp(float f) const;
    };

    std::vector<ButtonImage> images;
    engine::CallbackList<> onClick;
    engine::CallbackList<> onPointerUp;
    engine::CallbackList<> onPointerDown;
    engine::Ref<engine::AudioClip> clickSound;
    engine::Ref<engine::Component> audioTarget;
    float volume = 1;
    float pressTime = 0.0125f;
    float releaseTime = 0.1f;
    std::shared_ptr<TweenUi::Base> downTween;
    std::shared_ptr<TweenUi::Base> upTween;

    CustomButtonColor() = default;
    // Copies the settings; a copy runs its own tweens.
    CustomButtonColor(const CustomButtonColor& other)
        : Behaviour(other),
          images(other.images),
          onClick(other.onClick),
          onPointerUp(other.onPointerUp),
          onPointerDown(other.onPointerDown),
          clickSound(other.clickSound),
          audioTarget(other.audioTarget),
          volume(other.volume),
          pressTime(other.pressTime),
          releaseTime(other.releaseTime) {}

    void SetImagesLerp(float f) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    std::shared_ptr<TweenUi::Base> StartLerp(float from, float to, float time);
    void ShowSprite(bool pressed);
};
