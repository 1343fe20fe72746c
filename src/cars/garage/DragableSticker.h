#pragma once
// A sticker dragged off its platform with one finger: dropped on the car's paint surface it is
// stamped into the paint under it and bounces away; dropped anywhere else it falls off the screen.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Texture2D;
}

class Sound;

namespace cars::core {
class HeroAnimation;
}

namespace cars::paint {
class Glimbrush;
}

namespace cars::garage {

class StickerPlatform;

// The world point under a screen point, at the depth of the camera plane.
engine::Vector3 FingerWorldPoint(engine::Vector2 screen);
// A new 0.3 s move towards the finger, `yOffset` above it, keeping the object's own depth.
void FollowFinger(engine::Transform* target, float yOffset, engine::Vector2 screen);

class DragableSticker : public engine::Behaviour {
public:
    engine::Ref<engine::Texture2D> stickerTexture;
    std::string key;
    std::string type;
    bool _canDrag = false;
    engine::Ref<StickerPlatform> _stickerPlatform;
    engine::Ref<Sound> _sound;
    // Stickers dropped on the car whose stamp has not finished yet.
    static inline int stickersStack = 0;
    engine::Ref<core::HeroAnimation> _heroInCar;
    float yOffset = 1;

    void Awake() override;
    void Start() override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnApplicationFocus(bool focused) override;

    // The paint surface under the drop point, or none.
    paint::Glimbrush* FindCanvas(engine::Vector3 point) const;

private:
    void Stick(paint::Glimbrush* canvas);
    void FallAway();
};

} // namespace cars::garage
