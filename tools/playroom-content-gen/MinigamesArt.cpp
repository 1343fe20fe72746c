/*
 * Paints the pictures of the small games from signed-distance shapes. Every drawing function makes
 * its own canvas, fills it from back to front and returns the finished pixels, so the order of the
 * fills is the stacking order. MinigamesPicture picks the function by name, and the list in
 * MinigamesPictures has to stay in step with its branches. No state passes from one picture to the
 * next.
 */
#include "tools/playroom-content-gen/MinigamesArt.h"

#include <stdexcept>
#include <string>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

namespace {

// Disc and Block lay this under their white body, centred 4 pixels lower. The disc's shade reaches
// down to y 4 and its body to y 8, so a thin rim shows below.
constexpr Rgba kShade{0, 0, 0, 0.18f};

engine::PixelBuffer Disc() {
    Canvas c(128, 128);
    c.Fill(Circle({64, 62}, 58), kShade, 6);
    c.Fill(Circle({64, 66}, 58), kWhite);
    c.Fill(Circle({48, 84}, 16), Rgba{1, 1, 1, 0.5f}, 10);
    return c.ToPixels();
}

engine::PixelBuffer Block() {
    Canvas c(128, 128);
    c.Fill(RoundedBox({64, 62}, {56, 56}, 18), kShade, 6);
    c.Fill(RoundedBox({64, 66}, {56, 56}, 18), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Ring() {
    Canvas c(128, 128);
    // Cutting radius 50 out of radius 60 leaves a band 10 pixels wide. The faint disc below uses
    // the same 50, so it meets the band's inner edge.
    c.Fill(Subtract(Circle({64, 64}, 60), Circle({64, 64}, 50)), kWhite);
    c.Fill(Circle({64, 64}, 50), Rgba{1, 1, 1, 0.18f});
    return c.ToPixels();
}

engine::PixelBuffer Star() {
    Canvas c(128, 128);
    // Radius 60 plus rounding 4 puts the top tip at y 128, the canvas edge, so growing either
    // number would clip it.
    c.Fill(Polygon(StarPoints({64, 64}, 60, 26, 5), 4), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Finger() {
    Canvas c(128, 128);
    // The dark union is larger than the skin drawn over it, which leaves an outline: 4 pixels
    // along the capsule's sides (radius 16 against 12) and 8 at its ends.
    Shape hand = Union(Capsule({64, 20}, {64, 112}, 16), RoundedBox({74, 40}, {34, 30}, 16));
    c.Fill(hand, Rgba{0.3f, 0.2f, 0.1f, 0.6f}, 4);
    c.Fill(Union(Capsule({64, 24}, {64, 108}, 12), RoundedBox({74, 40}, {30, 26}, 14)), Rgba{1.0f, 0.86f, 0.72f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Raccoon() {
    Canvas c(256, 256);
    const Rgba fur{0.55f, 0.56f, 0.60f, 1}, dark{0.20f, 0.20f, 0.24f, 1};
    // The ears come before the head so that the head ellipse hides their lower corners. Left and
    // right parts mirror around x 128, as in 46 and 210, so move them in pairs.
    c.Fill(Polygon({{46, 150}, {70, 236}, {112, 176}}, 6), fur);
    c.Fill(Polygon({{210, 150}, {186, 236}, {144, 176}}, 6), fur);
    c.Fill(Ellipse({128, 128}, 100, 86), fur);
    c.Fill(Ellipse({128, 88}, 56, 40), kWhite);
    c.Fill(Ellipse({92, 140}, 34, 22), dark);
    c.Fill(Ellipse({164, 140}, 34, 22), dark);
    c.Fill(Circle({94, 142}, 10), kWhite);
    c.Fill(Circle({162, 142}, 10), kWhite);
    c.Fill(Circle({128, 100}, 12), dark);
    c.Fill(Capsule({108, 70}, {148, 70}, 4), dark);
    return c.ToPixels();
}

engine::PixelBuffer Lamp() {
    Canvas c(128, 192);
    c.Fill(RoundedBox({64, 12}, {40, 8}, 6), Rgba{0.35f, 0.25f, 0.2f, 1});
    c.Fill(Capsule({64, 16}, {64, 110}, 5), Rgba{0.35f, 0.25f, 0.2f, 1});
    c.Fill(Polygon({{24, 110}, {104, 110}, {84, 176}, {44, 176}}, 4), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Bed() {
    Canvas c(384, 192);
    const Rgba wood{0.55f, 0.36f, 0.22f, 1};
    // Both boards stand on y 16: 96 - 80 for the tall one, 70 - 54 for the low one. A change of
    // height needs a matching change of centre.
    c.Fill(RoundedBox({40, 96}, {18, 80}, 8), wood);
    c.Fill(RoundedBox({344, 70}, {18, 54}, 8), wood);
    c.Fill(RoundedBox({192, 62}, {170, 26}, 10), wood);
    c.Fill(RoundedBox({192, 96}, {150, 16}, 10), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Blanket() {
    Canvas c(320, 96);
    c.Fill(RoundedBox({160, 48}, {150, 36}, 24), kWhite);
    for (int i = 0; i < 5; ++i) c.Fill(Circle({40.0f + 60.0f * i, 52}, 10), Rgba{1, 1, 1, 0.5f});
    return c.ToPixels();
}

engine::PixelBuffer Sheep() {
    Canvas c(160, 128);
    const Rgba dark{0.2f, 0.2f, 0.25f, 1};
    c.Fill(Capsule({50, 12}, {50, 40}, 7), dark);
    c.Fill(Capsule({110, 12}, {110, 40}, 7), dark);
    // The legs end at y 47, inside this ellipse, so the wool has to be filled after them. Joining
    // the puffs into one shape gives a single outline.
    Shape wool = Ellipse({80, 64}, 60, 38);
    for (int i = 0; i < 5; ++i) wool = Union(std::move(wool), Circle({36.0f + 22.0f * i, 92}, 18));
    c.Fill(wool, kWhite);
    c.Fill(Ellipse({136, 74}, 20, 16), dark);
    return c.ToPixels();
}

engine::PixelBuffer Cloud() {
    Canvas c(256, 128);
    Shape cloud = RoundedBox({128, 40}, {100, 24}, 24);
    cloud = Union(std::move(cloud), Circle({80, 64}, 40));
    cloud = Union(std::move(cloud), Circle({140, 76}, 50));
    cloud = Union(std::move(cloud), Circle({192, 58}, 32));
    c.Fill(cloud, kWhite, 3);
    return c.ToPixels();
}

engine::PixelBuffer Triangle() {
    Canvas c(128, 128);
    c.Fill(Polygon({{12, 14}, {116, 14}, {64, 118}}, 6), kWhite);
    return c.ToPixels();
}

} // namespace

const std::vector<std::string_view>& MinigamesPictures() {
    // Built on the first call and kept, so the returned reference stays valid. The views point at
    // string literals.
    static const std::vector<std::string_view> names = {
        "disc", "block", "ring", "star", "finger", "raccoon",   // raccoon 256x256
        "lamp",                                                 // 128x192
        "bed", "blanket",                                       // 384x192, 320x96
        "sheep", "cloud", "triangle",                           // 160x128, 256x128
    };
    return names;
}

engine::PixelBuffer MinigamesPicture(std::string_view name) {
    if (name == "disc") return Disc();
    if (name == "block") return Block();
    if (name == "ring") return Ring();
    if (name == "star") return Star();
    if (name == "finger") return Finger();
    if (name == "raccoon") return Raccoon();
    if (name == "lamp") return Lamp();
    if (name == "bed") return Bed();
    if (name == "blanket") return Blanket();
    if (name == "sheep") return Sheep();
    if (name == "cloud") return Cloud();
    if (name == "triangle") return Triangle();
    // A listed name without a branch above ends here instead of yielding an empty picture.
    throw std::invalid_argument("no small-games picture named " + std::string(name));
}

} // namespace content_gen
