#pragma once
// A float RGBA drawing surface (premultiplied, lowest row first like PixelBuffer) that fills
// distance shapes with analytic edge coverage, so every edge is anti-aliased without supersampling.

#include <functional>
#include <vector>

#include "engine/render/PixelBuffer.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Towards white by t (0..1); negative t darkens towards black.
    Rgba Lighter(float t) const;
};

inline constexpr Rgba kWhite{1, 1, 1, 1};

Rgba Mix(Rgba a, Rgba b, float t);

using Paint = std::function<Rgba(Vector2)>;

// Top-to-bottom colour ramp over the rows yBottom..yTop.
Paint VerticalGradient(Rgba top, Rgba bottom, float yBottom, float yTop);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // `softness` is the width in pixels over which the edge fades (1 = crisp anti-aliased edge;
    // larger values give soft glows and shadows).
    void Fill(const Shape& shape, Rgba colour, float softness = 1.0f);
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f);
    void FillAll(const Paint& paint);

    engine::PixelBuffer ToPixels() const;

private:
    void Blend(int x, int y, Rgba colour, float coverage);

    int width_;
    int height_;
    std::vector<Rgba> pixels_; // premultiplied
};

} // namespace content_gen
