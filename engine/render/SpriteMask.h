#pragma once
// A sprite mask from content: sprite renderers whose mask interaction is "visible inside mask" are
// drawn only inside the masks' area. The area is each mask's screen-space bounding rectangle,
// exact for the upright rectangular masks content uses (scroll bars, windows).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteMask : public Behaviour {
public:
    Sprite* sprite() const { return sprite_.get(); }
    void SetSprite(Sprite* s) { sprite_ = s; }

    // World-space box of the mask's sprite on its transform.
    Bounds bounds() const;

    SpriteMask() = default;
    SpriteMask(const SpriteMask& other) : Behaviour(other), sprite_(other.sprite_) {}
    ~SpriteMask() override;

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<SpriteMask*>& ActiveMasks();

private:
    Ref<Sprite> sprite_;
    bool listed_ = false;
};

} // namespace engine
