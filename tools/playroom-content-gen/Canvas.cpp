/*
 * Turns distance shapes into pixels. Fill and FillAll evaluate a Paint at pixel centres and pass
 * the colour with a coverage to Blend, which layers it over what is already there; ToPixels
 * converts the float result to 8-bit channels at the end. Paints hand over straight colours while
 * the stored pixels are premultiplied, so both ends of this path have to convert.
 */
#include "tools/playroom-content-gen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace content_gen {

Rgba Rgba::Lighter(float t) const {
    const Rgba target = t >= 0 ? Rgba{1, 1, 1, a} : Rgba{0, 0, 0, a};
    return Mix(*this, target, std::abs(t));
}

Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// yTop must differ from yBottom, as their difference is the divisor.
Paint VerticalGradient(Rgba top, Rgba bottom, float yBottom, float yTop) {
    return [=](Vector2 p) { return Mix(bottom, top, std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

// Source-over blending. White at alpha 0.5 on an empty pixel stores 0.5 in all four channels, and
// a second such layer gives 0.75. x and y are not checked here; the callers keep them inside the
// canvas.
void Canvas::Blend(int x, int y, Rgba c, float coverage) {
    const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (a <= 0) return;
    Rgba& d = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const float keep = 1.0f - a;
    d.r = c.r * a + d.r * keep;
    d.g = c.g * a + d.g * keep;
    d.b = c.b * a + d.b * keep;
    d.a = a + d.a * keep;
}

void Canvas::Fill(const Shape& shape, Rgba colour, float softness) {
    Fill(shape, [colour](Vector2) { return colour; }, softness);
}

void Canvas::Fill(const Shape& shape, const Paint& paint, float softness) {
    // The minimum of 1 also keeps the coverage formula below from dividing by zero.
    softness = std::max(softness, 1.0f);
    const Box box = shape.bounds.Grown(softness);
    const int x0 = std::max(0, static_cast<int>(std::floor(box.xMin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.yMin)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(box.xMax)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(box.yMax)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Coverage is 0.5 on the edge itself; with softness 10, a point 3 pixels outside gets
            // 0.2.
            const float coverage = std::clamp(0.5f - shape.distance(p) / softness, 0.0f, 1.0f);
            if (coverage > 0) Blend(x, y, paint(p), coverage);
        }
    }
}

void Canvas::FillAll(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Blend(x, y, paint({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}), 1.0f);
}

engine::PixelBuffer Canvas::ToPixels() const {
    engine::PixelBuffer out(width_, height_);
    auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Rgba& p = pixels_[i];
        if (p.a <= 0) {
            // Transparent texels keep a white colour so that filtering at edges does not darken tints.
            out.pixels[i] = {255, 255, 255, 0};
            continue;
        }
        // Dividing by alpha undoes the premultiplying: a stored 0.5 at alpha 0.5 becomes 255.
        out.pixels[i] = {channel(p.r / p.a), channel(p.g / p.a), channel(p.b / p.a), channel(p.a)};
    }
    return out;
}

} // namespace content_gen
