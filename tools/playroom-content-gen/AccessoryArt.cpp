/*
 * Draws the small accessory pictures from filled shapes and hands them out by name. Each drawing
 * function fills a Canvas of fixed size and returns its pixels. The order of the fills matters,
 * since later shapes lie over earlier ones.
 */
#include "tools/playroom-content-gen/AccessoryArt.h"

#include <stdexcept>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

namespace {

constexpr Rgba kInk{0.16f, 0.16f, 0.20f, 1};

// 100 pixels to the unit, as the car bodies.
engine::PixelBuffer Monkey() {
    Canvas c(100, 100);
    const Rgba fur{0.55f, 0.34f, 0.18f, 1};
    const Rgba face{0.96f, 0.80f, 0.62f, 1};
    // The ears come before the head, which covers their inner edges: the left one spans x 4 to 32,
    // and the head starts at 14.
    c.Fill(Circle({18, 58}, 14), fur);
    c.Fill(Circle({82, 58}, 14), fur);
    c.Fill(Circle({50, 50}, 36), fur);
    c.Fill(Ellipse({50, 44}, 26, 22), face);
    c.Fill(Circle({40, 56}, 5), kInk);
    c.Fill(Circle({60, 56}, 5), kInk);
    c.Fill(Capsule({40, 36}, {60, 36}, 3), kInk);
    return c.ToPixels();
}

// A coil drawn along the height; the sprite is stretched with the wheel's travel.
engine::PixelBuffer Spring() {
    Canvas c(30, 60);
    const Rgba steel{0.72f, 0.74f, 0.78f, 1};
    for (int i = 0; i < 5; ++i) {
        // Gives 6, 18, 30, 42 and 54. Each bar rises by 6, half the step.
        const float y = 6.0f + 12.0f * static_cast<float>(i);
        c.Fill(Capsule({5, y}, {25, y + 6}, 3), steel);
    }
    return c.ToPixels();
}

engine::PixelBuffer Rocket() {
    Canvas c(120, 50);
    const Rgba shell{0.92f, 0.92f, 0.95f, 1};
    const Rgba fin{0.90f, 0.22f, 0.20f, 1};
    // Drawn first so that the shell hides where the fins join it.
    c.Fill(Polygon({{10, 4}, {34, 14}, {34, 36}, {10, 46}}), fin);
    c.Fill(Capsule({28, 25}, {96, 25}, 14), shell);
    // The base runs from y 11 to 39, the full width of the shell around its axis at 25.
    c.Fill(Polygon({{96, 11}, {118, 25}, {96, 39}}, 3), fin);
    c.Fill(Circle({70, 25}, 7), Rgba{0.45f, 0.75f, 0.98f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Flame() {
    Canvas c(80, 50);
    c.Fill(Polygon({{80, 8}, {80, 42}, {30, 34}, {0, 25}, {30, 16}}, 4), Rgba{0.98f, 0.55f, 0.10f, 0.95f});
    // A smaller flame on the same right edge and centre line, leaving the outer colour as a rim.
    c.Fill(Polygon({{80, 15}, {80, 35}, {45, 30}, {28, 25}, {45, 20}}, 3), Rgba{1.0f, 0.90f, 0.35f, 1});
    return c.ToPixels();
}

} // namespace

// Names listed here must each have a branch in AccessoryPicture, or asking for that picture
// throws.
const std::vector<std::string>& AccessoryPictures() {
    static const std::vector<std::string> names = {"acc_monkey", "acc_spring", "acc_rocket", "acc_flame"};
    return names;
}

engine::PixelBuffer AccessoryPicture(const std::string& name) {
    if (name == "acc_monkey") return Monkey();
    if (name == "acc_spring") return Spring();
    if (name == "acc_rocket") return Rocket();
    if (name == "acc_flame") return Flame();
    throw std::invalid_argument("no accessory picture named " + name);
}

} // namespace content_gen
