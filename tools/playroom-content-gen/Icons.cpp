/*
 * Draws the game icons and the white interface symbols as layers of simple filled shapes.
 * DrawGameIcon and DrawUiIcon pick a drawing by name and set up a Frame, which converts the icon's
 * own coordinates to canvas positions and lengths, so one set of numbers serves any size. Within a
 * drawing the order of the fills matters, because later shapes cover earlier ones. Openings that
 * must show the background are cut out of a shape before it is filled.
 */
#include "tools/playroom-content-gen/Icons.h"

#include <cmath>
#include <numbers>

namespace content_gen {

namespace {

// Icon coordinates: -1..1 across the icon, y up.
struct Frame {
    // Canvas position of the icon's origin (0, 0).
    Vector2 center;
    // Canvas length of one icon unit, so half the icon's nominal width: with size 50, x from -1 to
    // 1 covers 100.
    float size;
    Vector2 At(float x, float y) const { return {center.x + x * size, center.y + y * size}; }
    // For radii, extents and corner roundings: it scales but does not add the centre, unlike At.
    float Len(float v) const { return v * size; }
    std::vector<Vector2> Points(std::initializer_list<Vector2> local) const {
        std::vector<Vector2> out;
        for (Vector2 p : local) out.push_back(At(p.x, p.y));
        return out;
    }
};

constexpr Rgba kTyre{0.20f, 0.20f, 0.26f, 1};
constexpr Rgba kHub{0.78f, 0.80f, 0.85f, 1};
constexpr Rgba kGlass{0.70f, 0.88f, 1.00f, 1};
constexpr Rgba kInk{0.16f, 0.16f, 0.22f, 1};
constexpr Rgba kShadow{0, 0, 0, 0.18f};

// The hub must follow the tyre or it would be hidden. Its radius is 45% of the tyre's: 0.09 for a
// wheel of 0.2.
void Wheel(Canvas& c, const Frame& f, float x, float y, float r) {
    c.Fill(Circle(f.At(x, y), f.Len(r)), kTyre);
    c.Fill(Circle(f.At(x, y), f.Len(r * 0.45f)), kHub);
}

// Built from back to front: shadow, cabin, windows, body, lamp, wheels. Cabin and body share one
// colour, so they read as a single piece where they meet. The wheels reach down to -0.34 - 0.2 =
// -0.54, close to the shadow's centre line at -0.55; move them together.
void Car(Canvas& c, const Frame& f) {
    const Rgba body{0.93f, 0.25f, 0.25f, 1};
    c.Fill(Ellipse(f.At(0, -0.55f), f.Len(0.85f), f.Len(0.08f)), kShadow, f.Len(0.06f));
    c.Fill(Polygon(f.Points({{-0.48f, 0.0f}, {0.42f, 0.0f}, {0.24f, 0.42f}, {-0.32f, 0.42f}}), f.Len(0.06f)), body);
    c.Fill(Polygon(f.Points({{-0.36f, 0.06f}, {-0.06f, 0.06f}, {-0.06f, 0.34f}, {-0.26f, 0.34f}}), f.Len(0.03f)),
           kGlass);
    c.Fill(Polygon(f.Points({{0.02f, 0.06f}, {0.30f, 0.06f}, {0.17f, 0.34f}, {0.02f, 0.34f}}), f.Len(0.03f)), kGlass);
    c.Fill(RoundedBox(f.At(0, -0.12f), {f.Len(0.82f), f.Len(0.22f)}, f.Len(0.13f)), body);
    c.Fill(Circle(f.At(0.70f, -0.06f), f.Len(0.07f)), {1.0f, 0.90f, 0.35f, 1});
    Wheel(c, f, -0.45f, -0.34f, 0.2f);
    Wheel(c, f, 0.45f, -0.34f, 0.2f);
}

void Shapes(Canvas& c, const Frame& f) {
    c.Fill(Circle(f.At(-0.40f, 0.36f), f.Len(0.32f)), {1.0f, 0.80f, 0.15f, 1});
    c.Fill(RoundedBox(f.At(0.40f, 0.36f), {f.Len(0.28f), f.Len(0.28f)}, f.Len(0.06f)), {0.22f, 0.55f, 0.96f, 1});
    c.Fill(Polygon(f.Points({{-0.40f, -0.72f}, {0.40f, -0.72f}, {0.0f, -0.05f}}), f.Len(0.05f)),
           {0.94f, 0.28f, 0.30f, 1});
}

void Coloring(Canvas& c, const Frame& f) {
    // The thumb hole is subtracted rather than painted, so whatever is already on the canvas shows
    // through it.
    Shape palette = Subtract(Ellipse(f.At(-0.12f, 0), f.Len(0.78f), f.Len(0.62f)),
                             Circle(f.At(0.22f, -0.30f), f.Len(0.13f)));
    c.Fill(palette, {0.96f, 0.82f, 0.60f, 1});
    const Rgba paints[] = {{0.94f, 0.28f, 0.30f, 1}, {0.22f, 0.55f, 0.96f, 1}, {0.38f, 0.76f, 0.30f, 1},
                           {1.0f, 0.80f, 0.15f, 1}};
    const Vector2 spots[] = {{-0.52f, 0.12f}, {-0.22f, 0.36f}, {0.14f, 0.30f}, {-0.50f, -0.26f}};
    // Paints and spots are paired by index, so both arrays need at least as many entries as this
    // loop counts.
    for (int i = 0; i < 4; ++i) c.Fill(Circle(f.At(spots[i].x, spots[i].y), f.Len(0.13f)), paints[i]);
    c.Fill(Capsule(f.At(0.86f, 0.80f), f.At(0.42f, 0.02f), f.Len(0.07f)), {0.62f, 0.40f, 0.22f, 1});
    // The metal band starts at (0.44, 0.06), slightly inside the handle's end, and is thicker
    // (0.09 against 0.07), so it hides the joint. The tip is filled last, over the band.
    c.Fill(Capsule(f.At(0.44f, 0.06f), f.At(0.40f, -0.02f), f.Len(0.09f)), kHub);
    c.Fill(Polygon(f.Points({{0.32f, -0.04f}, {0.48f, -0.08f}, {0.30f, -0.36f}}), f.Len(0.04f)),
           {0.64f, 0.40f, 0.92f, 1});
}

void Robot(Canvas& c, const Frame& f) {
    const Rgba metal{0.58f, 0.68f, 0.80f, 1};
    // The antenna's foot and the ears are drawn before the head, so the parts that overlap it
    // disappear behind it.
    c.Fill(Capsule(f.At(0, 0.5f), f.At(0, 0.78f), f.Len(0.04f)), kInk);
    c.Fill(Circle(f.At(0, 0.84f), f.Len(0.11f)), {0.94f, 0.28f, 0.30f, 1});
    c.Fill(RoundedBox(f.At(-0.70f, 0), {f.Len(0.10f), f.Len(0.18f)}, f.Len(0.05f)), metal.Lighter(-0.2f));
    c.Fill(RoundedBox(f.At(0.70f, 0), {f.Len(0.10f), f.Len(0.18f)}, f.Len(0.05f)), metal.Lighter(-0.2f));
    c.Fill(RoundedBox(f.At(0, 0), {f.Len(0.62f), f.Len(0.52f)}, f.Len(0.18f)), metal);
    for (float x : {-0.27f, 0.27f}) {
        c.Fill(Circle(f.At(x, 0.12f), f.Len(0.17f)), kWhite);
        // The pupil moves by +0.02 in both eyes instead of being mirrored, so the eyes look the
        // same way: the pupils sit at -0.25 and 0.29.
        c.Fill(Circle(f.At(x + 0.02f, 0.10f), f.Len(0.08f)), kInk);
    }
    c.Fill(RoundedBox(f.At(0, -0.28f), {f.Len(0.30f), f.Len(0.07f)}, f.Len(0.07f)), kInk);
}

void Sizes(Canvas& c, const Frame& f) {
    // Three circles resting on one point, each inside the next.
    c.Fill(Circle(f.At(0, 0), f.Len(0.86f)), {1.0f, 0.60f, 0.16f, 1});
    // The shared lowest point is -0.86 for each circle: 0 - 0.86, -0.30 - 0.56 and -0.58 - 0.28. A
    // new radius needs a matching centre. The largest goes first, or it would cover the others.
    c.Fill(Circle(f.At(0, -0.30f), f.Len(0.56f)), {0.38f, 0.76f, 0.30f, 1});
    c.Fill(Circle(f.At(0, -0.58f), f.Len(0.28f)), {0.22f, 0.55f, 0.96f, 1});
}

void Lullaby(Canvas& c, const Frame& f) {
    const Rgba gold{1.0f, 0.86f, 0.35f, 1};
    // The glow has the moon's centre but a larger radius, 0.75 against 0.62, so it shows around
    // the moon's edge.
    c.Fill(Circle(f.At(-0.15f, 0.02f), f.Len(0.75f)), gold.WithAlpha(0.18f), f.Len(0.25f));
    // The cutting circle is shifted by (0.27, 0.22), about 0.35 in length. On that side it reaches
    // 0.35 + 0.52 = 0.87, beyond the moon's 0.62, so the crescent opens to the upper right.
    c.Fill(Subtract(Circle(f.At(-0.15f, 0.02f), f.Len(0.62f)), Circle(f.At(0.12f, 0.24f), f.Len(0.52f))), gold);
    c.Fill(Polygon(StarPoints(f.At(0.48f, 0.46f), f.Len(0.24f), f.Len(0.10f), 5), f.Len(0.02f)), gold);
    c.Fill(Polygon(StarPoints(f.At(0.58f, -0.36f), f.Len(0.16f), f.Len(0.07f), 5), f.Len(0.015f)), gold);
    c.Fill(Polygon(StarPoints(f.At(0.12f, -0.70f), f.Len(0.11f), f.Len(0.05f), 5), f.Len(0.01f)), gold);
}

void Animals(Canvas& c, const Frame& f) {
    const Rgba paw{0.50f, 0.33f, 0.22f, 1};
    c.Fill(Ellipse(f.At(0, -0.30f), f.Len(0.44f), f.Len(0.36f)), paw);
    const Vector2 toes[] = {{-0.56f, 0.16f}, {-0.20f, 0.50f}, {0.20f, 0.50f}, {0.56f, 0.16f}};
    for (Vector2 t : toes) c.Fill(Ellipse(f.At(t.x, t.y), f.Len(0.16f), f.Len(0.21f)), paw);
}

// The wheels' lowest point, -0.44 - 0.18 = -0.62, is exactly the height of the shadow's centre.
// The body is filled before the windows and the stripe, which lie on it.
void Transport(Canvas& c, const Frame& f) {
    const Rgba body{0.22f, 0.52f, 0.92f, 1};
    c.Fill(Ellipse(f.At(0, -0.62f), f.Len(0.9f), f.Len(0.08f)), kShadow, f.Len(0.06f));
    c.Fill(RoundedBox(f.At(0, 0.02f), {f.Len(0.88f), f.Len(0.46f)}, f.Len(0.16f)), body);
    for (float x : {-0.58f, -0.22f, 0.14f})
        c.Fill(RoundedBox(f.At(x, 0.18f), {f.Len(0.14f), f.Len(0.15f)}, f.Len(0.04f)), kGlass);
    c.Fill(RoundedBox(f.At(0.60f, 0.0f), {f.Len(0.13f), f.Len(0.32f)}, f.Len(0.04f)), kGlass);
    c.Fill(RoundedBox(f.At(-0.14f, -0.18f), {f.Len(0.72f), f.Len(0.04f)}, f.Len(0.04f)), kWhite);
    Wheel(c, f, -0.50f, -0.44f, 0.18f);
    Wheel(c, f, 0.50f, -0.44f, 0.18f);
}

} // namespace

// Adds the icon over what the canvas already holds. A label without a drawing leaves the canvas
// unchanged and reports nothing, so a new game needs a branch here to get an icon.
void DrawGameIcon(Canvas& canvas, std::string_view label, Vector2 center, float size) {
    const Frame f{center, size};
    if (label == "cars") Car(canvas, f);
    else if (label == "shapes") Shapes(canvas, f);
    else if (label == "coloring") Coloring(canvas, f);
    else if (label == "robot") Robot(canvas, f);
    else if (label == "sizes") Sizes(canvas, f);
    else if (label == "lullaby") Lullaby(canvas, f);
    else if (label == "animals") Animals(canvas, f);
    else if (label == "transport") Transport(canvas, f);
}

void DrawUiIcon(Canvas& canvas, std::string_view name) {
    // The scale comes from the width alone: a canvas 100 wide gives size 36, so -1..1 spans 72 and
    // a margin is left on both sides. A name that matches no branch draws nothing.
    const Frame f{{canvas.width() * 0.5f, canvas.height() * 0.5f}, canvas.width() * 0.36f};
    const float stroke = f.Len(0.13f);
    if (name == "home") {
        Shape roof = Polygon(f.Points({{-0.90f, 0.08f}, {0.90f, 0.08f}, {0.0f, 0.88f}}), f.Len(0.07f));
        Shape walls = RoundedBox(f.At(0, -0.42f), {f.Len(0.62f), f.Len(0.52f)}, f.Len(0.07f));
        Shape door = RoundedBox(f.At(0, -0.60f), {f.Len(0.17f), f.Len(0.36f)}, f.Len(0.06f));
        // Roof and walls are joined first, so the door is cut from the whole outline and stays
        // see-through.
        canvas.Fill(Subtract(Union(std::move(roof), std::move(walls)), std::move(door)), kWhite);
    } else if (name == "settings") {
        Shape gear = Circle(f.At(0, 0), f.Len(0.64f));
        // Eight teeth, 45 degrees apart, their centres at 0.78, outside the disc's 0.64. The angle
        // also turns each box so that it points outwards; for i = 2 it is a quarter turn and the
        // tooth sits at (0, 0.78).
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 4;
            const Vector2 at = f.At(0.78f * std::cos(angle), 0.78f * std::sin(angle));
            gear = Union(std::move(gear), RoundedBox(at, {f.Len(0.20f), f.Len(0.15f)}, f.Len(0.05f), angle));
        }
        // The hole is cut after the teeth have been joined on, in a single fill of the finished
        // gear.
        canvas.Fill(Subtract(std::move(gear), Circle(f.At(0, 0), f.Len(0.28f))), kWhite);
    } else if (name == "download") {
        canvas.Fill(Capsule(f.At(0, 0.88f), f.At(0, -0.1f), stroke), kWhite);
        canvas.Fill(Polygon(f.Points({{-0.52f, 0.06f}, {0.52f, 0.06f}, {0.0f, -0.50f}}), f.Len(0.06f)), kWhite);
        canvas.Fill(Capsule(f.At(-0.82f, -0.86f), f.At(0.82f, -0.86f), stroke * 0.85f), kWhite);
    } else if (name == "play") {
        canvas.Fill(Polygon(f.Points({{-0.55f, 0.78f}, {-0.55f, -0.78f}, {0.80f, 0.0f}}), f.Len(0.10f)), kWhite);
    } else if (name == "close") {
        // Both bars become one shape, so the crossing is filled once.
        canvas.Fill(Union(Capsule(f.At(-0.72f, -0.72f), f.At(0.72f, 0.72f), stroke),
                          Capsule(f.At(-0.72f, 0.72f), f.At(0.72f, -0.72f), stroke)),
                    kWhite);
    } else if (name == "back") {
        // The head's two strokes start from the same point, (-0.80, 0), and mirror each other in
        // y, which keeps the arrow symmetrical about its shaft.
        Shape arrow = Union(Capsule(f.At(-0.78f, 0), f.At(0.84f, 0), stroke),
                            Capsule(f.At(-0.80f, 0), f.At(-0.16f, 0.64f), stroke));
        canvas.Fill(Union(std::move(arrow), Capsule(f.At(-0.80f, 0), f.At(-0.16f, -0.64f), stroke)), kWhite);
    }
}

} // namespace content_gen
