#pragma once
// A texture drawn over the rectangle through a UV rectangle, shifted by its material's
// "_MainTex" offset and tinted by its "_Color".

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage& other) = default;

    Texture* texture() const;
    void SetTexture(Texture* texture);
    Rect uvRect{0, 0, 1, 1};

    // Sizes the rectangle to the texture's pixels (times the UV rectangle's size).
    void SetNativeSize();

    void Draw(UiDrawContext& context) const override;
    bool DrawsInsideRect() const override { return true; }

private:
    Ref<Texture> texture_;
};

} // namespace engine
