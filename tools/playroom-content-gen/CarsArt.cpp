#include "tools/playroom-content-gen/CarsArt.h"

#include <cmath>
#include <stdexcept>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

namespace {

constexpr Rgba kDark{0.16f, 0.16f, 0.20f, 1};
constexpr Rgba kGlass{0.72f, 0.90f, 1.0f, 1};

struct Body {
    const char* name;
    Rgba colour;
    int style; // 0 hatchback, 1 truck, 2 sleigh-like, 3 round
};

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
    c.Fill(RoundedBox({400, 200}, {380, 200}, 16), wall);
    c.Fill(Polygon({{0, 380}, {800, 380}, {700, 490}, {100, 490}}, 10), roof);
    c.Fill(RoundedBox({400, 150}, {240, 150}, 8), kDark);
    c.Fill(RoundedBox({400, 440}, {150, 30}, 10), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Gate(Rgba colour) {
    Canvas c(480, 300);
    c.Fill(RoundedBox({240, 150}, {236, 148}, 6), colour);
    for (int i = 0; i < 6; ++i) c.Fill(RoundedBox({240, 30.0f + 48.0f * i}, {228, 4}, 2), colour.Lighter(-0.2f));
    return c.ToPixels();
}

engine::PixelBuffer Hills(Rgba near, Rgba far) {
    Canvas c(1000, 300);
    c.Fill(BelowCurve([](float x) { return 200 + 60 * std::sin(x * 0.006f); }, 0, 1000, 0, 300), far);
    c.Fill(BelowCurve([](float x) { return 120 + 50 * std::sin(x * 0.011f + 1.0f); }, 0, 1000, 0, 300), near);
    return c.ToPixels();
}

engine::PixelBuffer Flag() {
    Canvas c(160, 320);
    c.Fill(RoundedBox({20, 160}, {8, 158}, 4), kDark);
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
    c.Fill(Polygon({{20, 90}, {180, 90}, {100, 290}}, 10), Rgba{0.20f, 0.62f, 0.28f, 1});
    return c.ToPixels();
}

} // namespace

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
        return list;
    }();
    return names;
}

engine::PixelBuffer CarsPicture(const std::string& name) {
    for (const Body& body : kBodies)
        if (name == body.name) return CarBody(body);
    if (name == "wheel") return Wheel();
    if (name == "flag") return Flag();
    if (name == "spark") return Spark();
    if (name == "tree") return Tree();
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
        if (name == "gate_" + game) return Gate(look.roof.Lighter(0.2f));
        if (name == "hills_" + game) return Hills(look.near, look.far);
    }
    throw std::invalid_argument("no cars picture named " + name);
}

} // namespace content_gen
