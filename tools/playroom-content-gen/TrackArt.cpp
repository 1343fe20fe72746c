/*
 * Draws the track pictures from simple shapes and hands them out by name. Each drawing function
 * makes its own Canvas of a fixed pixel size, fills shapes back to front so that later ones cover
 * earlier ones, and returns the pixels. TrackPicture picks the function for a name, and
 * TrackPictures lists the names it answers to, so a new picture needs a function, a list entry and
 * a branch. The drawings share only the colour constants, so they can be asked for in any order.
 */
#include "tools/playroom-content-gen/TrackArt.h"

#include <cmath>
#include <stdexcept>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

namespace {

constexpr Rgba kInk{0.16f, 0.16f, 0.20f, 1};
constexpr Rgba kLight{1, 1, 1, 1};

// Sizes are in pixels at 100 per unit, so a 200-pixel picture is two units wide in the scene.
engine::PixelBuffer Goo() {
    Canvas c(200, 60);
    const Rgba goo{0.45f, 0.85f, 0.25f, 1};
    c.Fill(Capsule({20, 30}, {180, 30}, 22), goo);
    for (const float x : {50.0f, 100.0f, 150.0f}) c.Fill(Circle({x, 36}, 6), goo.Lighter(0.35f));
    return c.ToPixels();
}

engine::PixelBuffer Loop() {
    Canvas c(400, 400);
    // A disc with a smaller disc cut out leaves a ring 196 - 170 = 26 pixels thick, with its
    // middle see-through.
    c.Fill(Subtract(Circle({200, 200}, 196), Circle({200, 200}, 170)), Rgba{0.85f, 0.25f, 0.22f, 1});
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is about 30 degrees, so twelve steps go once round the ring and the last
        // dot stops one step short of the first.
        const float a = static_cast<float>(i) * 0.5236f;
        // 183 is the middle of the ring, (196 + 170) / 2. A dot of radius 7 leaves 6 pixels of red
        // on either side.
        c.Fill(Circle({200 + 183 * std::cos(a), 200 + 183 * std::sin(a)}, 7), kLight);
    }
    return c.ToPixels();
}

engine::PixelBuffer Pad() {
    Canvas c(200, 60);
    // The second pair holds half sizes: 100 - 96 = 4 to 196 across and 2 to 38 up. The arrow below
    // starts at 38, right on the pad's top edge.
    c.Fill(RoundedBox({100, 20}, {96, 18}, 8), Rgba{0.30f, 0.55f, 0.95f, 1});
    c.Fill(Polygon({{70, 38}, {130, 38}, {100, 58}}), Rgba{0.98f, 0.85f, 0.15f, 1});
    return c.ToPixels();
}

engine::PixelBuffer RoughRoad() {
    Canvas c(300, 60);
    // Stones 32 pixels wide stand 33 apart, from x = 18 to x = 282, which leaves a one-pixel gap.
    // i % 3 steps their centres through heights 16, 24 and 32 so that the row looks uneven.
    for (int i = 0; i < 9; ++i) c.Fill(Ellipse({18.0f + 33.0f * i, 16.0f + 8.0f * (i % 3)}, 16, 12), Rgba{0.50f, 0.46f, 0.42f, 1});
    return c.ToPixels();
}

engine::PixelBuffer SpeedStrip() {
    Canvas c(200, 40);
    for (int i = 0; i < 4; ++i) {
        const float x = 30.0f + 45.0f * i;
        // The fourth point, 12 pixels in from the back edge, notches the triangle into an
        // arrowhead pointing right. The last one starts at x = 165 and ends at 185, inside the
        // 200-pixel canvas.
        c.Fill(Polygon({{x, 4}, {x + 20, 20}, {x, 36}, {x + 12, 20}}), Rgba{0.98f, 0.60f, 0.10f, 1});
    }
    return c.ToPixels();
}

engine::PixelBuffer Crate() {
    Canvas c(100, 100);
    const Rgba wood{0.72f, 0.50f, 0.28f, 1};
    c.Fill(RoundedBox({50, 50}, {48, 48}, 6), wood);
    c.Fill(RoundedBox({50, 50}, {40, 40}, 4), wood.Lighter(0.15f));
    // Turned by 0.785 radians, about 45 degrees, the plank reaches 52 * 0.707 = 37 pixels each way
    // from the centre, so its ends stay within the crate's outline.
    c.Fill(RoundedBox({50, 50}, {52, 6}, 2, 0.785f), wood.Lighter(-0.2f));
    return c.ToPixels();
}

engine::PixelBuffer Cake() {
    Canvas c(120, 100);
    c.Fill(RoundedBox({60, 30}, {54, 26}, 8), Rgba{0.95f, 0.75f, 0.55f, 1});
    // The icing spans y 52 to 68 and overlaps the base, which ends at 56, so no gap shows. The
    // circle on top then starts at 80 - 12 = 68.
    c.Fill(RoundedBox({60, 60}, {54, 8}, 6), Rgba{1, 0.55f, 0.70f, 1});
    c.Fill(Circle({60, 80}, 12), Rgba{0.90f, 0.15f, 0.20f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Balloon() {
    Canvas c(80, 160);
    // The string goes first: it runs up to y = 80 while the balloon begins at 115 - 42 = 73, so
    // the balloon hides its upper end.
    c.Fill(RoundedBox({40, 40}, {1.5f, 40}, 1), kInk);
    c.Fill(Ellipse({40, 115}, 34, 42), Rgba{0.95f, 0.30f, 0.55f, 1});
    c.Fill(Ellipse({28, 130}, 8, 12), kLight.Lighter(-0.1f));
    return c.ToPixels();
}

engine::PixelBuffer Gift() {
    Canvas c(100, 100);
    c.Fill(RoundedBox({50, 42}, {44, 40}, 4), Rgba{0.25f, 0.60f, 0.90f, 1});
    c.Fill(RoundedBox({50, 42}, {7, 40}, 2), Rgba{0.98f, 0.85f, 0.20f, 1});
    // The two loops of the bow span x 24 to 52 and 48 to 76, so they overlap in the middle and
    // read as one knot.
    c.Fill(Ellipse({38, 88}, 14, 8), Rgba{0.98f, 0.85f, 0.20f, 1});
    c.Fill(Ellipse({62, 88}, 14, 8), Rgba{0.98f, 0.85f, 0.20f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Cone() {
    Canvas c(80, 120);
    c.Fill(RoundedBox({40, 8}, {36, 6}, 3), Rgba{0.95f, 0.45f, 0.10f, 1});
    c.Fill(Polygon({{14, 12}, {66, 12}, {40, 116}}, 4), Rgba{0.98f, 0.50f, 0.12f, 1});
    // The stripe narrows by 4 pixels a side over 16 of height, the same slope as the cone (26 over
    // 104), so the orange margin beside it stays even.
    c.Fill(Polygon({{26, 50}, {54, 50}, {50, 66}, {30, 66}}), kLight);
    return c.ToPixels();
}

engine::PixelBuffer Puddle() {
    Canvas c(300, 50);
    c.Fill(Ellipse({150, 25}, 146, 20), Rgba{0.38f, 0.70f, 0.98f, 0.9f});
    c.Fill(Ellipse({110, 30}, 40, 5), Rgba{0.80f, 0.92f, 1, 1});
    return c.ToPixels();
}

engine::PixelBuffer Cave() {
    Canvas c(600, 400);
    // The inner box reaches down to y = 0, below the outer one's bottom edge at 4, so the cut
    // leaves an arch open at the foot and not a closed frame.
    c.Fill(Subtract(RoundedBox({300, 200}, {296, 196}, 120), RoundedBox({300, 150}, {240, 150}, 100)),
           Rgba{0.35f, 0.30f, 0.32f, 1});
    return c.ToPixels();
}

// One outline serves several animals; only the fur colour differs.
engine::PixelBuffer Creature(Rgba fur) {
    Canvas c(120, 120);
    c.Fill(Ellipse({60, 50}, 44, 40), fur);
    c.Fill(Circle({60, 96}, 24), fur);
    for (const float x : {50.0f, 70.0f}) {
        c.Fill(Circle({x, 100}, 7), kLight);
        c.Fill(Circle({x, 100}, 3), kInk);
    }
    return c.ToPixels();
}

engine::PixelBuffer Eye() {
    Canvas c(60, 60);
    c.Fill(Circle({30, 30}, 28), Rgba{0.98f, 0.95f, 0.55f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Pupil() {
    Canvas c(24, 24);
    c.Fill(Circle({12, 12}, 11), kInk);
    return c.ToPixels();
}

engine::PixelBuffer Cloud() {
    Canvas c(300, 150);
    const Rgba white{1, 1, 1, 0.95f};
    // The puffs are joined into one shape before filling, so the slightly see-through white is
    // applied once where circles overlap, not once per circle.
    c.Fill(Union(Union(Circle({100, 70}, 55), Circle({170, 85}, 65)), Circle({230, 65}, 45)), white);
    c.Fill(RoundedBox({165, 40}, {125, 30}, 28), white);
    return c.ToPixels();
}

engine::PixelBuffer Lantern() {
    Canvas c(80, 120);
    // The hook spans y 100 to 120 and meets the lantern's top at 60 + 40 = 100.
    c.Fill(RoundedBox({40, 110}, {2, 10}, 1), kInk);
    c.Fill(Ellipse({40, 60}, 34, 40), Rgba{0.95f, 0.25f, 0.15f, 1});
    c.Fill(Ellipse({40, 60}, 16, 30), Rgba{1, 0.75f, 0.30f, 1});
    return c.ToPixels();
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name here needs a branch in TrackPicture, or asking for it throws.
const std::vector<std::string>& TrackPictures() {
    static const std::vector<std::string> names = {
        "track_goo", "track_loop", "track_pad", "track_rough", "track_speed", "track_crate", "track_cake",
        "track_balloon", "track_gift", "track_cone", "track_puddle", "track_cave", "track_creature",
        "track_bat", "track_penguin", "track_eye", "track_pupil", "track_cloud", "track_lantern"};
    return names;
}

// Names are compared whole and case-sensitively, and the picture is drawn afresh on each call;
// nothing is cached.
engine::PixelBuffer TrackPicture(const std::string& name) {
    if (name == "track_goo") return Goo();
    if (name == "track_loop") return Loop();
    if (name == "track_pad") return Pad();
    if (name == "track_rough") return RoughRoad();
    if (name == "track_speed") return SpeedStrip();
    if (name == "track_crate") return Crate();
    if (name == "track_cake") return Cake();
    if (name == "track_balloon") return Balloon();
    if (name == "track_gift") return Gift();
    if (name == "track_cone") return Cone();
    if (name == "track_puddle") return Puddle();
    if (name == "track_cave") return Cave();
    if (name == "track_creature") return Creature({0.60f, 0.45f, 0.30f, 1});
    if (name == "track_bat") return Creature({0.25f, 0.20f, 0.30f, 1});
    if (name == "track_penguin") return Creature({0.20f, 0.22f, 0.28f, 1});
    if (name == "track_eye") return Eye();
    if (name == "track_pupil") return Pupil();
    if (name == "track_cloud") return Cloud();
    if (name == "track_lantern") return Lantern();
    throw std::invalid_argument("no track picture named " + name);
}

} // namespace content_gen
