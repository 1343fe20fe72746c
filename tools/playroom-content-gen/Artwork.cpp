/*
 * Composes the demo content's skies, hills, game cards, panels and buttons in code. A typical
 * function makes a Canvas, fills shapes from back to front so that later ones cover earlier ones,
 * and returns the result of ToPixels. Coordinates are pixels with y growing upwards. Where scatter
 * is wanted it comes from a SeededRandom with a fixed seed or one hashed from the game's name,
 * which keeps repeated calls identical.
 */
#include "tools/playroom-content-gen/Artwork.h"

#include <cmath>
#include <numbers>

#include "tools/playroom-content-gen/Icons.h"
#include "tools/playroom-content-gen/SeededRandom.h"

namespace content_gen {

namespace {

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// The parts are joined into one shape before the single fill. Filled one by one at 0.88 alpha,
// their overlaps would come out more opaque than the rest.
void Cloud(Canvas& c, Vector2 at, float scale) {
    Shape cloud = RoundedBox({at.x, at.y + 18 * scale}, {95 * scale, 22 * scale}, 22 * scale);
    cloud = Union(std::move(cloud), Circle({at.x - 45 * scale, at.y + 40 * scale}, 38 * scale));
    cloud = Union(std::move(cloud), Circle({at.x + 10 * scale, at.y + 55 * scale}, 50 * scale));
    cloud = Union(std::move(cloud), Circle({at.x + 60 * scale, at.y + 38 * scale}, 32 * scale));
    c.Fill(cloud, Rgba{1, 1, 1, 0.88f}, 8 * scale);
}

// The second, shorter wave has 0.4 of the amplitude, so crests reach at most base + 1.4 *
// amplitude, the upper limit given to BelowCurve. With base 165 and amplitude 32 that is 209.8,
// inside the 240 rows of Ground.
void Hills(Canvas& c, float base, float amplitude, float phase, Rgba top, Rgba bottom) {
    auto height = [=](float x) {
        return base + amplitude * std::sin(x * kTau / 1150.0f + phase) +
               amplitude * 0.4f * std::sin(x * kTau / 420.0f + phase * 2.3f);
    };
    const float w = static_cast<float>(c.width());
    c.Fill(BelowCurve(height, 0, w, 0, base + amplitude * 1.4f), VerticalGradient(top, bottom, 0, base + amplitude));
}

// Soft light circles that give the flat colour some depth.
void Bubbles(Canvas& c, std::uint32_t seed, int count, float minRadius, float maxRadius) {
    SeededRandom random(seed);
    // The draws run x, y, radius, alpha; an extra or reordered draw would change the later bubbles
    // of the same seed.
    for (int i = 0; i < count; ++i) {
        const Vector2 at{random.Range(0, static_cast<float>(c.width())), random.Range(0, static_cast<float>(c.height()))};
        const float r = random.Range(minRadius, maxRadius);
        c.Fill(Circle(at, r), Rgba{1, 1, 1, random.Range(0.08f, 0.18f)}, r * 0.5f);
    }
}

// 32-bit FNV-1a. Unlike std::hash its result is fixed for a given text, so a game keeps its
// bubbles across builds. The cast to an unsigned byte stops characters above 127 from being
// sign-extended where char is signed.
std::uint32_t SeedOf(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char ch : text) h = (h ^ static_cast<std::uint8_t>(ch)) * 16777619u;
    return h;
}

} // namespace

engine::PixelBuffer DaySky() {
    Canvas c(1280, 720);
    c.FillAll(VerticalGradient({0.42f, 0.70f, 0.98f, 1}, {0.88f, 0.95f, 1.0f, 1}, 0, 720));
    // Glow: with softness 120 the coverage is full out to radius 60, half at 120 and gone at 180.
    // The solid disc then covers its middle.
    c.Fill(Circle({180, 600}, 120), Rgba{1.0f, 1.0f, 0.90f, 0.40f}, 120);
    c.Fill(Circle({180, 600}, 58), Rgba{1.0f, 0.92f, 0.45f, 1});
    Cloud(c, {420, 540}, 1.0f);
    Cloud(c, {820, 610}, 0.8f);
    Cloud(c, {1120, 470}, 1.2f);
    Cloud(c, {260, 360}, 0.7f);
    Cloud(c, {700, 330}, 0.9f);
    return c.ToPixels();
}

engine::PixelBuffer NightSky() {
    Canvas c(1280, 720);
    c.FillAll(VerticalGradient({0.04f, 0.06f, 0.20f, 1}, {0.14f, 0.18f, 0.42f, 1}, 0, 720));
    SeededRandom random(7);
    for (int i = 0; i < 90; ++i) {
        const Vector2 at{random.Range(0, 1280), random.Range(160, 720)};
        const float r = random.Range(1.0f, 2.6f);
        c.Fill(Circle(at, r), Rgba{1, 1, 0.9f, random.Range(0.5f, 1.0f)});
    }
    const Vector2 moon{1050, 580};
    c.Fill(Circle(moon, 110), Rgba{1.0f, 0.95f, 0.75f, 0.18f}, 110);
    // Cutting out a circle shifted up and to the right leaves a crescent, and the glow shows
    // through the cut.
    c.Fill(Subtract(Circle(moon, 62), Circle({moon.x + 30, moon.y + 18}, 52)), Rgba{1.0f, 0.94f, 0.70f, 1});
    return c.ToPixels();
}

engine::PixelBuffer Ground() {
    Canvas c(1280, 240);
    Hills(c, 165, 32, 1.0f, {0.55f, 0.84f, 0.40f, 1}, {0.45f, 0.76f, 0.33f, 1});
    Hills(c, 105, 38, 2.6f, {0.36f, 0.70f, 0.28f, 1}, {0.24f, 0.55f, 0.20f, 1});
    return c.ToPixels();
}

engine::PixelBuffer GameTile(const GameLabel& game) {
    Canvas c(320, 320);
    const Vector2 center{160, 166};
    // Shadow, centred 16 pixels lower than the card so that it shows below it. Its edge is at y =
    // 16 and fades out by y = 5, before the canvas ends.
    c.Fill(RoundedBox({160, 150}, {134, 134}, 50), Rgba{0, 0, 0, 0.30f}, 22);
    c.Fill(RoundedBox(center, {140, 140}, 50), VerticalGradient(game.colour.Lighter(0.25f), game.colour, 26, 306));
    c.Fill(RoundedBox({160, 238}, {112, 44}, 40), game.colour.Lighter(1).WithAlpha(0.16f), 30);
    c.Fill(Circle({center.x, center.y - 4}, 108), Rgba{0, 0, 0, 0.14f}, 10);
    c.Fill(Circle(center, 106), game.plate);
    DrawGameIcon(c, game.name, center, 80);
    return c.ToPixels();
}

engine::PixelBuffer GamePreview(const GameLabel& game) {
    Canvas c(440, 330);
    c.FillAll(VerticalGradient(game.colour.Lighter(0.45f), game.colour, 0, 330));
    Bubbles(c, SeedOf(game.name), 9, 20, 70);
    const Vector2 center{220, 165};
    c.Fill(Circle({center.x, center.y - 6}, 128), Rgba{0, 0, 0, 0.16f}, 16);
    c.Fill(Circle(center, 124), game.plate);
    DrawGameIcon(c, game.name, center, 96);
    return c.ToPixels();
}

engine::PixelBuffer GameBackground(const GameLabel& game) {
    Canvas c(1280, 720);
    c.FillAll(VerticalGradient(game.colour.Lighter(0.6f), game.colour.Lighter(0.2f), 0, 720));
    // The XOR gives a different seed from GamePreview's, so the two pictures of one game do not
    // share a bubble layout.
    Bubbles(c, SeedOf(game.name) ^ 0x5bd1e995u, 12, 40, 140);
    Hills(c, 150, 36, 0.4f, game.colour.Lighter(0.05f), game.colour.Lighter(-0.1f));
    Hills(c, 80, 30, 3.1f, game.colour.Lighter(-0.15f), game.colour.Lighter(-0.3f));
    return c.ToPixels();
}

engine::PixelBuffer Panel() {
    Canvas c(640, 440);
    c.Fill(RoundedBox({320, 220}, {318, 218}, 42), Rgba{0.80f, 0.84f, 0.90f, 1});
    // Half sizes and corner radius all shrink by 4, which keeps the border 4 pixels wide round the
    // corners too.
    c.Fill(RoundedBox({320, 220}, {314, 214}, 38), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Button() {
    Canvas c(260, 96);
    c.Fill(RoundedBox({130, 48}, {128, 46}, 36), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer RoundButton() {
    Canvas c(128, 128);
    c.Fill(Circle({64, 64}, 62), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer Backdrop() { return engine::PixelBuffer(8, 8, {0, 0, 0, 255}); }

engine::PixelBuffer Dot() {
    Canvas c(32, 32);
    c.Fill(Circle({16, 16}, 15), kWhite);
    return c.ToPixels();
}

engine::PixelBuffer UiIcon(std::string_view name) {
    Canvas c(96, 96);
    DrawUiIcon(c, name);
    return c.ToPixels();
}

} // namespace content_gen
