/*
 * Draws the cars game's pictures by name. CarsPictures lists the names and CarsPicture finds the
 * drawing function for one of them: first the car bodies from kBodies, then a few fixed names, the
 * track and accessory prefixes, the garage items, and last the pictures that share the `looks`
 * table. Many garage items are found by their position in GaragePictures, so the order of that
 * list, the index ranges in CarsPicture and the cases of ToolIcon, Sticker and Upgrade must change
 * together. The drawing functions keep no state and paint from back to front with y pointing up.
 */
#include "tools/playroom-content-gen/CarsArt.h"

#include <cmath>
#include <stdexcept>

#include "tools/playroom-content-gen/AccessoryArt.h"
#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"
#include "tools/playroom-content-gen/TrackArt.h"

namespace content_gen {

namespace {

constexpr Rgba kDark{0.16f, 0.16f, 0.20f, 1};
constexpr Rgba kGlass{0.72f, 0.90f, 1.0f, 1};

struct Body {
    const char* name;
    Rgba colour;
    int style; // 0 hatchback, 1 truck, 2 sleigh-like, 3 round
};

// The one source for body names: CarsPictures lists them and CarsPicture looks them up here, so a
// new row needs no other change. The first match wins, so a repeated name would hide the later
// row.
const Body kBodies[] = {
    {"car_red", {0.92f, 0.22f, 0.20f, 1}, 0},     {"car_blue", {0.20f, 0.45f, 0.92f, 1}, 3},
    {"car_green", {0.25f, 0.72f, 0.32f, 1}, 1},   {"car_yellow", {0.98f, 0.78f, 0.12f, 1}, 0},
    {"truck_orange", {0.98f, 0.55f, 0.12f, 1}, 1}, {"truck_grey", {0.55f, 0.58f, 0.62f, 1}, 1},
    {"digger_yellow", {0.96f, 0.74f, 0.10f, 1}, 1}, {"truck_blue", {0.18f, 0.38f, 0.80f, 1}, 1},
    {"sleigh_red", {0.82f, 0.12f, 0.16f, 1}, 2},  {"sleigh_crystal", {0.55f, 0.85f, 0.98f, 1}, 2},
    {"sleigh_tree", {0.12f, 0.55f, 0.25f, 1}, 2}, {"sleigh_candy", {0.98f, 0.45f, 0.70f, 1}, 2},
    {"spooky_purple", {0.45f, 0.22f, 0.62f, 1}, 3}, {"spooky_pumpkin", {0.95f, 0.48f, 0.08f, 1}, 3},
    {"spooky_black", {0.22f, 0.22f, 0.26f, 1}, 0}, {"spooky_green", {0.40f, 0.80f, 0.25f, 1}, 3},
};

// 300x130: one unit is 100 pixels, so a car is 3 units long.
engine::PixelBuffer CarBody(const Body& body) {
    Canvas c(300, 130);
    // The darker copy is drawn first and sits lower. For the truck it spans y 22 to 78 under a
    // coloured box from 28 to 80, which leaves a shaded strip 6 pixels high along the bottom; the
    // hatchback does the same with 18 to 78 under 24 to 80.
    const Rgba shade = body.colour.Lighter(-0.25f);
    switch (body.style) {
    case 1: // truck: cab and bed
        c.Fill(RoundedBox({110, 50}, {100, 28}, 10), shade);
        c.Fill(RoundedBox({110, 54}, {100, 26}, 10), body.colour);
        c.Fill(RoundedBox({232, 70}, {48, 48}, 12), body.colour);
        c.Fill(RoundedBox({240, 92}, {26, 18}, 6), kGlass);
        break;
    case 2: // sleigh: a curled runner front
        c.Fill(Polygon({{20, 40}, {250, 40}, {290, 100}, {262, 108}, {236, 70}, {40, 78}}, 8), body.colour);
        c.Fill(RoundedBox({120, 86}, {80, 22}, 12), body.colour.Lighter(0.2f));
        break;
    case 3: // round bubble car
        c.Fill(Ellipse({150, 60}, 140, 46), body.colour);
        c.Fill(Ellipse({170, 86}, 56, 30), kGlass);
        break;
    default: // hatchback
        c.Fill(RoundedBox({150, 48}, {140, 30}, 14), shade);
        c.Fill(RoundedBox({150, 52}, {138, 28}, 14), body.colour);
        c.Fill(Polygon({{70, 78}, {210, 78}, {190, 118}, {96, 118}}, 8), body.colour);
        c.Fill(Polygon({{90, 82}, {146, 82}, {146, 110}, {104, 110}}, 3), kGlass);
        c.Fill(Polygon({{156, 82}, {200, 82}, {184, 110}, {156, 110}}, 3), kGlass);
        break;
    }
    // Lights go on after the switch, so they lie on top of whichever style was drawn: pale yellow
    // at the right end and red at the left, which makes the cars face right.
    c.Fill(Circle({286, 54}, 8), Rgba{1, 0.95f, 0.6f, 1});
    c.Fill(Circle({14, 54}, 6), Rgba{1, 0.3f, 0.2f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Wheel() {
    Canvas c(80, 80);
    c.Fill(Circle({40, 40}, 38), kDark);
    c.Fill(Circle({40, 40}, 20), Rgba{0.75f, 0.77f, 0.80f, 1});
    for (int i = 0; i < 5; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
        c.Fill(Circle({40 + 12 * std::cos(a), 40 + 12 * std::sin(a)}, 3.5f), kDark);
    }
    return c.ToPixels();
}

// 100x100 driver heads in the garages' looks.
engine::PixelBuffer Driver(Rgba fur, Rgba hat) {
    Canvas c(100, 100);
    // Ears first, so that the head ellipse covers their lower ends. The order matters further down
    // too: the glints go on the dark eye patches and the nose on the white muzzle.
    c.Fill(Polygon({{18, 56}, {26, 94}, {44, 70}}, 4), fur);
    c.Fill(Polygon({{82, 56}, {74, 94}, {56, 70}}, 4), fur);
    c.Fill(Ellipse({50, 50}, 38, 34), fur);
    c.Fill(Ellipse({50, 36}, 22, 16), kWhite);
    c.Fill(Ellipse({36, 54}, 12, 8), kDark);
    c.Fill(Ellipse({64, 54}, 12, 8), kDark);
    c.Fill(Circle({37, 55}, 4), kWhite);
    c.Fill(Circle({63, 55}, 4), kWhite);
    c.Fill(Circle({50, 40}, 5), kDark);
    c.Fill(RoundedBox({50, 84}, {30, 8}, 5), hat);
    return c.ToPixels();
}

engine::PixelBuffer GarageFront(Rgba wall, Rgba roof) {
    Canvas c(800, 500);
    // The wall reaches y = 400 while the roof starts at 380, so the overlap hides the seam. The
    // dark opening spans x 160 to 640 and y 0 to 300, which is exactly the 480x300 size of the
    // Gate picture.
    c.Fill(RoundedBox({400, 200}, {380, 200}, 16), wall);
    c.Fill(Polygon({{0, 380}, {800, 380}, {700, 490}, {100, 490}}, 10), roof);
    c.Fill(RoundedBox({400, 150}, {240, 150}, 8), kDark);
    c.Fill(RoundedBox({400, 440}, {150, 30}, 10), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Gate(Rgba colour) {
    Canvas c(480, 300);
    c.Fill(RoundedBox({240, 150}, {236, 148}, 6), colour);
    // Slat centres run from y = 30 to 30 + 48 * 5 = 270, leaving the same 30 pixels above the last
    // as below the first.
    for (int i = 0; i < 6; ++i) c.Fill(RoundedBox({240, 30.0f + 48.0f * i}, {228, 4}, 2), colour.Lighter(-0.2f));
    return c.ToPixels();
}

engine::PixelBuffer Hills(Rgba near, Rgba far) {
    Canvas c(1000, 300);
    // The far ridge moves between y 140 and 260 and goes first; the near one, between 70 and 170,
    // is painted over it. Both stay under the limit of 300 passed to BelowCurve.
    c.Fill(BelowCurve([](float x) { return 200 + 60 * std::sin(x * 0.006f); }, 0, 1000, 0, 300), far);
    c.Fill(BelowCurve([](float x) { return 120 + 50 * std::sin(x * 0.011f + 1.0f); }, 0, 1000, 0, 300), near);
    return c.ToPixels();
}

engine::PixelBuffer Flag() {
    Canvas c(160, 320);
    c.Fill(RoundedBox({20, 160}, {8, 158}, 4), kDark);
    // Row 0 is the top one, at y = 300, and later rows go down. Centres are 28 apart and half
    // sizes are 14, so the squares touch without gaps.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            c.Fill(RoundedBox({46.0f + 28.0f * x, 300.0f - 28.0f * y}, {14, 14}, 1),
                   ((x + y) % 2 == 0) ? kDark : kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Spark() {
    Canvas c(64, 64);
    c.Fill(Polygon(StarPoints({32, 32}, 30, 10, 5), 2), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Tree() {
    Canvas c(200, 300);
    c.Fill(RoundedBox({100, 50}, {14, 50}, 4), Rgba{0.45f, 0.30f, 0.18f, 1});
    // The crown starts at y = 90, below the trunk's top at 100, so no gap shows between them.
    c.Fill(Polygon({{20, 90}, {180, 90}, {100, 290}}, 10), Rgba{0.20f, 0.62f, 0.28f, 1});
    return c.ToPixels();
}


// ---- Garage departments: tool icons, brushes, stickers, wheels ----

constexpr Rgba kWood{0.62f, 0.44f, 0.28f, 1};

// 96x96 tray icons, one per paint tool and the sponge.
engine::PixelBuffer ToolIcon(int tool) {
    Canvas c(96, 96);
    const Rgba tip{0.95f, 0.30f, 0.30f, 1};
    // `tool` is the position of the icon's name in GaragePictures, 0 to 10. Positions 3 and 4
    // share one drawing, and 10, the sponge, lands in the default branch.
    switch (tool) {
    case 0: // pencil
        c.Fill(Capsule({20, 20}, {70, 70}, 9), Rgba{0.98f, 0.80f, 0.20f, 1});
        c.Fill(Polygon({{12, 12}, {26, 18}, {18, 26}}), kDark);
        break;
    case 1: // brush
        c.Fill(Capsule({44, 44}, {80, 80}, 6), kWood);
        c.Fill(Ellipse({28, 28}, 18, 12), tip);
        break;
    case 2: // spray can
        c.Fill(RoundedBox({48, 40}, {18, 30}, 6), Rgba{0.35f, 0.55f, 0.95f, 1});
        c.Fill(RoundedBox({48, 76}, {8, 6}, 2), kDark);
        for (int i = 0; i < 5; ++i) c.Fill(Circle({70.0f + 4 * i, 80.0f - 3 * i}, 2.5f), tip);
        break;
    case 3: // scatter: dots
    case 4:
        // The sine moves the dots up or down by at most 22 pixels in uneven steps, and the mix
        // fades them from the full tint to 60 percent white.
        for (int i = 0; i < 7; ++i) c.Fill(Circle({20.0f + 9 * i, 48.0f + 22 * std::sin(1.7f * i)}, 7), Mix(tip, kWhite, 0.1f * i));
        break;
    case 5: // rail: a roller
        c.Fill(RoundedBox({48, 64}, {30, 12}, 6), tip);
        c.Fill(Capsule({48, 52}, {48, 16}, 4), kDark);
        break;
    case 6: // sand: grains
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) c.Fill(Circle({16.0f + 16 * x, 16.0f + 16 * y}, 3 + (x + y) % 3), Rgba{0.95f, 0.80f, 0.45f, 1});
        break;
    case 7: // pattern: checks
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2 == 0) c.Fill(RoundedBox({18.0f + 20 * x, 18.0f + 20 * y}, {10, 10}, 2), tip);
        break;
    case 8: // paster: a star stamp
        c.Fill(Polygon(StarPoints({48, 48}, 40, 18, 5), 2), Rgba{1, 0.85f, 0.2f, 1});
        break;
    case 9: // rainbow arcs
        // Ring i spans radius 37 - 8i to 44 - 8i, so the bands are 7 pixels wide with a 1 pixel
        // gap. The centre is at y = 20, and the canvas edge cuts off the lower part of the larger
        // rings, which turns them into arcs.
        for (int i = 0; i < 4; ++i) {
            const Rgba band[] = {{0.95f, 0.25f, 0.25f, 1}, {0.98f, 0.75f, 0.2f, 1}, {0.3f, 0.8f, 0.35f, 1}, {0.3f, 0.5f, 0.95f, 1}};
            c.Fill(Subtract(Circle({48, 20}, 44.0f - 8 * i), Circle({48, 20}, 37.0f - 8 * i)), band[i]);
        }
        break;
    default: // sponge
        c.Fill(RoundedBox({48, 44}, {34, 22}, 10), Rgba{0.98f, 0.90f, 0.35f, 1});
        for (int i = 0; i < 4; ++i) c.Fill(Circle({28.0f + 13 * i, 48.0f + 6 * (i % 2)}, 4), Rgba{0.85f, 0.72f, 0.2f, 1});
        c.Fill(Circle({70, 80}, 8), kWhite);
        c.Fill(Circle({82, 70}, 6), kWhite);
        break;
    }
    return c.ToPixels();
}

// A soft round brush and a tiled stripe mask, 24x24.
engine::PixelBuffer BrushRound() {
    Canvas c(24, 24);
    // The fade of 3 ends 1.5 pixels outside the radius, at 11.5, so the soft edge still fits
    // within the 12 pixels to the border.
    c.Fill(Circle({12, 12}, 10), kWhite, 3.0f);
    return c.ToPixels();
}

engine::PixelBuffer PatternStripes() {
    Canvas c(24, 24);
    c.Fill(Polygon({{0, 0}, {8, 0}, {24, 16}, {24, 24}, {16, 24}, {0, 8}}), kWhite);
    return c.ToPixels();
}

// 64x64 stickers.
engine::PixelBuffer Sticker(int kind) {
    Canvas c(64, 64);
    // `kind` counts from the first sticker name in GaragePictures: star, heart, bolt, flower,
    // smile, and the arrow by default.
    switch (kind) {
    case 0: c.Fill(Polygon(StarPoints({32, 32}, 30, 13, 5), 2), Rgba{1, 0.82f, 0.15f, 1}); break;
    case 1:
        c.Fill(Union(Union(Circle({21, 40}, 14), Circle({43, 40}, 14)), Polygon({{8, 36}, {56, 36}, {32, 6}})),
               Rgba{0.92f, 0.2f, 0.35f, 1});
        break;
    case 2: c.Fill(Polygon({{36, 62}, {14, 30}, {30, 30}, {24, 2}, {50, 36}, {34, 36}}), Rgba{1, 0.9f, 0.2f, 1}); break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 5.0f;
            c.Fill(Circle({32 + 16 * std::cos(a), 32 + 16 * std::sin(a)}, 12), Rgba{0.95f, 0.45f, 0.75f, 1});
        }
        c.Fill(Circle({32, 32}, 10), Rgba{1, 0.85f, 0.2f, 1});
        break;
    case 4:
        c.Fill(Circle({32, 32}, 29), Rgba{1, 0.85f, 0.2f, 1});
        c.Fill(Circle({22, 40}, 4), kDark);
        c.Fill(Circle({42, 40}, 4), kDark);
        // Taking away an ellipse set 6 pixels higher leaves the lower rim, a smile 8 pixels thick
        // in the middle.
        c.Fill(Subtract(Ellipse({32, 24}, 16, 10), Ellipse({32, 30}, 16, 8)), kDark);
        break;
    default: c.Fill(Polygon({{6, 20}, {40, 20}, {40, 8}, {60, 32}, {40, 56}, {40, 44}, {6, 44}}, 3), Rgba{0.25f, 0.6f, 0.95f, 1}); break;
    }
    return c.ToPixels();
}

// 80x80 wheels in three looks; winter skis are 160x40.
engine::PixelBuffer FancyWheel(Rgba rim, int spokes) {
    Canvas c(80, 80);
    c.Fill(Circle({40, 40}, 38), kDark);
    c.Fill(Circle({40, 40}, 22), rim);
    // Spokes run to radius 20 and their 3 pixel caps reach past the rim's 22 into the dark tyre,
    // so no rim colour shows at their ends. The hub drawn afterwards covers the point where they
    // meet.
    for (int i = 0; i < spokes; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(spokes);
        c.Fill(Capsule({40, 40}, {40 + 20 * std::cos(a), 40 + 20 * std::sin(a)}, 3), kDark);
    }
    c.Fill(Circle({40, 40}, 6), rim.Lighter(0.3f));
    return c.ToPixels();
}

engine::PixelBuffer Ski(Rgba colour) {
    Canvas c(160, 40);
    c.Fill(Polygon({{4, 10}, {140, 10}, {156, 30}, {146, 34}, {134, 20}, {4, 20}}, 3), colour);
    c.Fill(RoundedBox({70, 26}, {6, 10}, 2), kDark);
    return c.ToPixels();
}

engine::PixelBuffer Swatch() {
    Canvas c(64, 64);
    c.Fill(Circle({32, 32}, 28), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Ring() {
    Canvas c(80, 80);
    c.Fill(Subtract(Circle({40, 40}, 38), Circle({40, 40}, 31)), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Shelf() {
    Canvas c(160, 40);
    c.Fill(RoundedBox({80, 20}, {76, 14}, 6), kWood);
    return c.ToPixels();
}

// 100x120 upgrade items: balloons on a string, and roof pieces.
engine::PixelBuffer Upgrade(int kind) {
    Canvas c(100, 120);
    const Rgba balloon[] = {{0.95f, 0.25f, 0.3f, 1}, {0.3f, 0.55f, 0.95f, 1}, {0.98f, 0.8f, 0.2f, 1}};
    // Kinds 0 to 2 are the balloons and index the colour table directly, so `kind` must not be
    // negative. The string is drawn first, and its top end at y = 60 disappears behind the
    // balloon, which begins at 50.
    if (kind < 3) {
        c.Fill(Capsule({50, 4}, {50, 60}, 1.5f), kDark);
        c.Fill(Ellipse({50, 84}, 28, 34), balloon[kind]);
        c.Fill(Ellipse({40, 96}, 6, 9), kWhite.WithAlpha(0.6f));
        return c.ToPixels();
    }
    switch (kind) {
    case 3: // siren
        c.Fill(RoundedBox({50, 14}, {36, 10}, 4), kDark);
        c.Fill(RoundedBox({50, 40}, {26, 18}, 12), Rgba{0.3f, 0.5f, 1, 1});
        break;
    case 4: // spoiler
        c.Fill(Polygon({{10, 40}, {90, 52}, {90, 64}, {10, 54}}, 3), Rgba{0.2f, 0.2f, 0.25f, 1});
        c.Fill(RoundedBox({30, 22}, {5, 20}, 2), kDark);
        c.Fill(RoundedBox({70, 26}, {5, 22}, 2), kDark);
        break;
    case 5: // flag
        c.Fill(RoundedBox({20, 60}, {3, 58}, 2), kDark);
        c.Fill(Polygon({{23, 116}, {90, 100}, {23, 84}}, 2), Rgba{0.3f, 0.8f, 0.35f, 1});
        break;
    case 6: // antenna with a ball
        c.Fill(Capsule({50, 4}, {50, 90}, 2), kDark);
        c.Fill(Circle({50, 96}, 12), Rgba{0.95f, 0.45f, 0.1f, 1});
        break;
    default: // horn
        c.Fill(Polygon({{20, 20}, {20, 40}, {80, 60}, {80, 0}}, 3), Rgba{0.95f, 0.8f, 0.2f, 1});
        break;
    }
    return c.ToPixels();
}

// In the order red, yellow, blue of the wheel and ski names; CarsPicture uses one index for both
// the name and the colour.
const Rgba kWheelRims[] = {{0.85f, 0.2f, 0.2f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.3f, 0.6f, 0.95f, 1}};

} // namespace

// Positions matter: 0 to 10 are tools, 13 to 18 stickers, 19 to 21 wheels, 22 to 24 skis and 28 to
// 35 upgrades. A name inserted in the middle shifts the later groups, and CarsPicture would then
// draw the wrong item for some names without an error.
const std::vector<std::string>& GaragePictures() {
    static const std::vector<std::string> names = {
        "tool_pencil", "tool_brush", "tool_spray", "tool_scatter", "tool_scatterpro", "tool_rail", "tool_sand",
        "tool_pattern", "tool_paster", "tool_rainbow", "tool_sponge", "brush_round", "pattern_stripes",
        "sticker_star", "sticker_heart", "sticker_bolt", "sticker_flower", "sticker_smile", "sticker_arrow",
        "wheel_red", "wheel_yellow", "wheel_blue", "ski_red", "ski_yellow", "ski_blue", "swatch", "ring", "shelf",
        "upgrade_balloon_red", "upgrade_balloon_blue", "upgrade_balloon_yellow", "upgrade_siren", "upgrade_spoiler",
        "upgrade_flag", "upgrade_antenna", "upgrade_horn"};
    return names;
}

namespace {
} // namespace

// Built once on the first call; later calls return a reference to the same list. A name added to
// the fixed part here also needs a branch in CarsPicture, or a row in `looks` for a new garage,
// else asking for it throws.
const std::vector<std::string>& CarsPictures() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Body& body : kBodies) list.emplace_back(body.name);
        for (const char* n : {"wheel", "driver_City", "driver_Construction", "driver_Christmas", "driver_Halloween",
                              "garage_City", "garage_Construction", "garage_Christmas", "garage_Halloween",
                              "gate_City", "gate_Construction", "gate_Christmas", "gate_Halloween",
                              "hills_City", "hills_Construction", "hills_Christmas", "hills_Halloween", "flag",
                              "spark", "tree"})
            list.emplace_back(n);
        for (const std::string& n : GaragePictures()) list.push_back(n);
        for (const std::string& n : TrackPictures()) list.push_back(n);
        for (const std::string& n : AccessoryPictures()) list.push_back(n);
        return list;
    }();
    return names;
}

// Throws std::invalid_argument when nothing matches. Names starting with track_ or acc_ are handed
// on at once, so an unknown name with such a prefix is dealt with by TrackPicture or
// AccessoryPicture and does not reach the throw below.
engine::PixelBuffer CarsPicture(const std::string& name) {
    for (const Body& body : kBodies)
        if (name == body.name) return CarBody(body);
    if (name == "wheel") return Wheel();
    if (name == "flag") return Flag();
    if (name == "spark") return Spark();
    if (name == "tree") return Tree();
    if (name.starts_with("track_")) return TrackPicture(name);
    if (name.starts_with("acc_")) return AccessoryPicture(name);
    {
        const std::vector<std::string>& garage = GaragePictures();
        // The 11 leading names are the tools, and the position found is the number ToolIcon
        // expects: tool_rail is at 5 and draws case 5.
        for (int i = 0; i < 11; ++i)
            if (name == garage[static_cast<std::size_t>(i)]) return ToolIcon(i);
        if (name == "brush_round") return BrushRound();
        if (name == "pattern_stripes") return PatternStripes();
        for (int i = 0; i < 6; ++i)
            if (name == garage[static_cast<std::size_t>(13 + i)]) return Sticker(i);
        // wheel_yellow, at 20, gives i = 1: the yellow rim with 3 + 2 * 1 = 5 spokes. ski_yellow,
        // at 22 + 1, takes the same colour.
        for (int i = 0; i < 3; ++i) {
            if (name == garage[static_cast<std::size_t>(19 + i)]) return FancyWheel(kWheelRims[i], 3 + 2 * i);
            if (name == garage[static_cast<std::size_t>(22 + i)]) return Ski(kWheelRims[i]);
        }
        if (name == "swatch") return Swatch();
        if (name == "ring") return Ring();
        if (name == "shelf") return Shelf();
        // Position 28 becomes kind 0, so upgrade_flag at 33 arrives as kind 5.
        for (int i = 0; i < 8; ++i)
            if (name == garage[static_cast<std::size_t>(28 + i)]) return Upgrade(i);
    }
    // The colours of one garage theme. Rows in `looks` are filled by position, so the members must
    // stay in this order. `game` is the suffix after the underscore, and its upper and lower case
    // must match the listed names.
    struct Look {
        const char* game;
        Rgba wall, roof, fur, hat, near, far;
    };
    static const Look looks[] = {
        {"City", {0.93f, 0.88f, 0.78f, 1}, {0.85f, 0.25f, 0.22f, 1}, {0.55f, 0.56f, 0.60f, 1}, {0.90f, 0.20f, 0.20f, 1},
         {0.42f, 0.75f, 0.35f, 1}, {0.60f, 0.82f, 0.55f, 1}},
        {"Construction", {0.95f, 0.80f, 0.30f, 1}, {0.30f, 0.30f, 0.35f, 1}, {0.65f, 0.48f, 0.30f, 1},
         {0.98f, 0.75f, 0.10f, 1}, {0.70f, 0.55f, 0.35f, 1}, {0.82f, 0.70f, 0.50f, 1}},
        {"Christmas", {0.80f, 0.88f, 0.95f, 1}, {0.95f, 0.97f, 1.0f, 1}, {0.95f, 0.95f, 0.97f, 1},
         {0.85f, 0.10f, 0.15f, 1}, {0.92f, 0.95f, 1.0f, 1}, {0.78f, 0.86f, 0.95f, 1}},
        {"Halloween", {0.40f, 0.30f, 0.45f, 1}, {0.20f, 0.15f, 0.25f, 1}, {0.30f, 0.30f, 0.32f, 1},
         {0.95f, 0.50f, 0.10f, 1}, {0.25f, 0.35f, 0.22f, 1}, {0.35f, 0.28f, 0.40f, 1}},
    };
    for (const Look& look : looks) {
        const std::string game(look.game);
        if (name == "driver_" + game) return Driver(look.fur, look.hat);
        if (name == "garage_" + game) return GarageFront(look.wall, look.roof);
        // The gate has no colour of its own: it takes the roof's, moved a fifth of the way to
        // white.
        if (name == "gate_" + game) return Gate(look.roof.Lighter(0.2f));
        if (name == "hills_" + game) return Hills(look.near, look.far);
    }
    throw std::invalid_argument("no cars picture named " + name);
}

} // namespace content_gen
