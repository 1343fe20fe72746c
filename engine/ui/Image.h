#pragma once
// A sprite (or a plain colour without one) drawn over the rectangle: stretched, or partly
// filled horizontally, vertically or radially by `fillAmount`.

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElementInterfaces.h"

namespace engine {

class Sprite;

class Image : public Graphic, public ILayoutElement {
public:
    // Sliced and Tiled draw as Simple (sprites carry no borders here).
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
    enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    Image() = default;
    Image(const Image& other) = default;

    Sprite* sprite() const;
    void SetSprite(Sprite* sprite);

    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float value); // clamped to 0..1

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;

    void Draw(UiDrawContext& context) const override;
    bool DrawsInsideRect() const override { return true; }

private:
    Rect DrawRect() const;
    void DrawFilled(UiDrawContext& context, const Rect& local, const Rect& uv) const;
    float PixelsPerUnitScale() const;

    Ref<Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

} // namespace engine
