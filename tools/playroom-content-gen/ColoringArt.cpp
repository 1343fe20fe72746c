/*
 * Produces outline pages to colour, fill patterns, stickers, tool sounds and short tunes. A page
 * goes from DrawPage, which picks a motif by name, through a Builder that scales the motif's
 * shapes and collects them, to ColoringPage, which strokes their rims. Patterns and stickers are
 * filled shapes chosen by index, many of them coloured through Hue. Sounds and music are float
 * samples at kSampleRate, brought to a fixed peak by Normalize as the last step. Random values
 * come from fixed seeds, so the same arguments give the same result again.
 */
#include "tools/playroom-content-gen/ColoringArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/SeededRandom.h"
#include "tools/playroom-content-gen/Shape.h"
#include "tools/playroom-content-gen/WavEncoder.h"

namespace content_gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr Rgba kInk{0.08f, 0.08f, 0.10f, 1};

// The rim of a shape as a line `width` pixels wide.
Shape Line(const Shape& shape, float width) {
    // Within `half` of the rim on either side the new distance is negative. For a width of 8, a
    // point 3 inside the shape gives 3 - 4 = -1 and is inked, while one 5 inside gives 1 and stays
    // empty. The distance function is captured by copy, so the result does not refer back to
    // `shape`.
    const float half = width * 0.5f;
    return {[d = shape.distance, half](Vector2 p) { return std::abs(d(p)) - half; }, shape.bounds.Grown(half + 1)};
}

// Shapes of a page in the 1024x768 design space, scaled by `s`.
struct Builder {
    // Motifs pass design units, and the helpers multiply positions, sizes and corner radii by s;
    // Box leaves its angle alone. The parts are later drawn as separate outlines in one ink, so
    // their order does not change the picture, but overlapping parts show both rims.
    float s;
    std::vector<Shape> parts;
    Vector2 P(float x, float y) const { return {x * s, y * s}; }
    void Circle(float x, float y, float r) { parts.push_back(content_gen::Circle(P(x, y), r * s)); }
    void Ellipse(float x, float y, float rx, float ry) { parts.push_back(content_gen::Ellipse(P(x, y), rx * s, ry * s)); }
    void Box(float x, float y, float hw, float hh, float corner = 12, float angle = 0) {
        parts.push_back(RoundedBox(P(x, y), {hw * s, hh * s}, corner * s, angle));
    }
    void Stick(float x0, float y0, float x1, float y1, float r) { parts.push_back(Capsule(P(x0, y0), P(x1, y1), r * s)); }
    void Poly(std::vector<Vector2> points, float rounding = 4) {
        for (Vector2& p : points) p = P(p.x, p.y);
        parts.push_back(Polygon(std::move(points), rounding * s));
    }
    void Star(float x, float y, float outer, float inner, int spikes) {
        parts.push_back(Polygon(StarPoints(P(x, y), outer * s, inner * s, spikes), 4 * s));
    }
};

void Cat(Builder& b) {
    b.Ellipse(512, 250, 210, 150);   // body
    b.Circle(512, 500, 150);         // head
    b.Poly({{392, 590}, {420, 720}, {480, 630}});
    b.Poly({{632, 590}, {604, 720}, {544, 630}});
    b.Circle(460, 520, 22);
    b.Circle(564, 520, 22);
    b.Poly({{492, 470}, {532, 470}, {512, 445}});
    b.Stick(700, 220, 860, 420, 26);  // tail
    b.Ellipse(420, 110, 60, 30);
    b.Ellipse(604, 110, 60, 30);
}

void Fish(Builder& b) {
    b.Ellipse(470, 384, 280, 170);
    b.Poly({{730, 384}, {920, 560}, {920, 208}});
    b.Circle(320, 430, 30);
    b.Poly({{450, 540}, {560, 660}, {600, 530}});
    b.Ellipse(500, 320, 70, 40);
    b.Circle(170, 620, 30);
    b.Circle(120, 700, 20);
}

void Bird(Builder& b) {
    b.Ellipse(480, 330, 230, 160);
    b.Circle(660, 500, 110);
    b.Poly({{760, 520}, {880, 490}, {760, 460}});
    b.Circle(690, 530, 20);
    b.Ellipse(430, 360, 140, 70);
    b.Poly({{260, 330}, {90, 420}, {120, 260}});
    b.Stick(440, 170, 420, 60, 10);
    b.Stick(540, 170, 560, 60, 10);
}

void Turtle(Builder& b) {
    b.Ellipse(500, 380, 280, 190);
    b.Circle(500, 400, 80);
    b.Circle(340, 400, 60);
    b.Circle(660, 400, 60);
    b.Circle(500, 530, 50);
    b.Circle(840, 400, 80);
    b.Circle(860, 430, 14);
    b.Ellipse(320, 190, 60, 45);
    b.Ellipse(680, 190, 60, 45);
    b.Poly({{220, 380}, {120, 350}, {220, 330}});
}

void Car(Builder& b) {
    b.Box(512, 330, 380, 100, 40);
    b.Box(500, 490, 220, 90, 40);
    b.Box(420, 490, 80, 60, 16);
    b.Box(600, 490, 80, 60, 16);
    b.Circle(290, 230, 90);
    b.Circle(290, 230, 36);
    b.Circle(740, 230, 90);
    b.Circle(740, 230, 36);
    b.Circle(860, 350, 24);
}

void Boat(Builder& b) {
    b.Poly({{140, 300}, {884, 300}, {760, 140}, {260, 140}}, 8);
    b.Stick(512, 300, 512, 700, 12);
    b.Poly({{530, 680}, {530, 330}, {800, 330}}, 6);
    b.Poly({{494, 640}, {494, 340}, {280, 340}}, 6);
    b.Circle(330, 220, 30);
    b.Circle(512, 220, 30);
    b.Circle(694, 220, 30);
    b.Ellipse(200, 90, 110, 22);
    b.Ellipse(800, 80, 110, 22);
}

void Rocket(Builder& b) {
    b.Ellipse(512, 400, 130, 260);
    b.Poly({{430, 620}, {594, 620}, {512, 740}});
    b.Circle(512, 460, 60);
    b.Poly({{400, 260}, {290, 120}, {400, 170}});
    b.Poly({{624, 260}, {734, 120}, {624, 170}});
    b.Poly({{460, 140}, {564, 140}, {512, 30}});
    b.Star(200, 600, 50, 22, 5);
    b.Star(840, 520, 40, 18, 5);
}

void Train(Builder& b) {
    b.Box(380, 350, 250, 120, 20);
    b.Box(700, 420, 110, 190, 20);
    b.Box(700, 500, 60, 60, 10);
    b.Box(250, 520, 40, 60, 8);
    b.Circle(250, 650, 50);
    b.Circle(230, 200, 70);
    b.Circle(450, 200, 70);
    b.Circle(700, 200, 70);
    b.Box(512, 120, 420, 14, 6);
}

void StarPage(Builder& b) {
    b.Star(512, 384, 330, 140, 5);
    b.Circle(470, 420, 26);
    b.Circle(554, 420, 26);
    b.Ellipse(512, 330, 60, 26);
    b.Star(140, 650, 60, 26, 5);
    b.Star(880, 120, 70, 30, 5);
    b.Circle(140, 140, 36);
    b.Circle(880, 640, 30);
}

void Heart(Builder& b) {
    // Joined into one shape so that a single outline runs round the heart with no lines inside.
    // The triangle's upper corners lie within the lobes: (272, 430) is about 147 from the centre
    // (410, 480), less than the radius of 150.
    const Shape left = content_gen::Circle(b.P(410, 480), 150 * b.s);
    const Shape right = content_gen::Circle(b.P(614, 480), 150 * b.s);
    const Shape point = Polygon({b.P(272, 430), b.P(752, 430), b.P(512, 120)}, 10 * b.s);
    b.parts.push_back(Union(Union(left, right), point));
    b.Circle(150, 640, 50);
    b.Circle(880, 640, 40);
    b.Circle(860, 150, 60);
    b.Circle(170, 140, 36);
}

void House(Builder& b) {
    b.Box(512, 300, 260, 200, 8);
    b.Poly({{210, 500}, {814, 500}, {512, 720}}, 8);
    b.Box(512, 190, 60, 90, 8);
    b.Box(360, 340, 60, 50, 6);
    b.Box(664, 340, 60, 50, 6);
    b.Box(700, 620, 30, 60, 4);
    b.Circle(120, 660, 60);
    b.Box(512, 80, 480, 14, 6);
}

void Flower(Builder& b) {
    // Petals stand 60 degrees apart at distance 120, so neighbouring centres are also 120 apart.
    // With radius 80 the petals overlap and their outlines cross.
    for (int i = 0; i < 6; ++i) {
        const float a = i * kPi / 3;
        b.Circle(512 + std::cos(a) * 120, 500 + std::sin(a) * 120, 80);
    }
    b.Circle(512, 500, 70);
    b.Stick(512, 380, 512, 60, 14);
    b.Ellipse(420, 200, 80, 34);
    b.Ellipse(604, 260, 80, 34);
    b.Circle(150, 650, 40);
}

// A name that is not listed draws the flower; there is no error.
void DrawPage(std::string_view name, Builder& b) {
    if (name == "cat") Cat(b);
    else if (name == "fish") Fish(b);
    else if (name == "bird") Bird(b);
    else if (name == "turtle") Turtle(b);
    else if (name == "car") Car(b);
    else if (name == "boat") Boat(b);
    else if (name == "rocket") Rocket(b);
    else if (name == "train") Train(b);
    else if (name == "star") StarPage(b);
    else if (name == "heart") Heart(b);
    else if (name == "house") House(b);
    else Flower(b);
}

// Scales the samples so that the loudest one is `peak`.
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float v : samples) loudest = std::max(loudest, std::abs(v));
    // Silence stays as it is; scaling it would divide by zero.
    if (loudest <= 0) return;
    for (float& v : samples) v *= peak / loudest;
}

// Full-brightness colour wheel: 0 is red, 1/3 green, 2/3 blue. Subtracting the floor wraps other
// values into 0..1, so 1.25 is the same as 0.25 and negative input works as well. For 0.5 the
// channels are 0, 1, 1, which is cyan.
Rgba Hue(float h) {
    h = h - std::floor(h);
    const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
    const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
    const float bl = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
    return {r, g, bl, 1};
}

} // namespace

engine::PixelBuffer ColoringPage(std::string_view name, int width, int height, bool onWhite) {
    Canvas canvas(width, height);
    if (onWhite) canvas.FillAll([](Vector2) { return kWhite; });
    // The scale comes from the width alone, so the height should be three quarters of it; with
    // fewer rows the top of the page is cut off.
    Builder b{static_cast<float>(width) / 1024.0f, {}};
    DrawPage(name, b);
    // At width 1024 the line is 8 pixels wide and at 256 it is 2; smaller pages keep 2 so that the
    // lines do not get too thin.
    const float line = std::max(2.0f, 8.0f * b.s);
    for (const Shape& part : b.parts) canvas.Fill(Line(part, line), kInk);
    return canvas.ToPixels();
}

engine::PixelBuffer ColoringPattern(int index) {
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize);
    // Base and ink are half a turn of the colour wheel apart, which keeps them distinct: index 0
    // is light red with cyan. Index 6 wraps to the hue and motif of index 0.
    const Rgba base = Hue(index / 6.0f).Lighter(0.55f);
    const Rgba ink = Hue(index / 6.0f + 0.5f).Lighter(0.1f);
    canvas.FillAll([base](Vector2) { return base; });
    switch (index % 6) {
    case 0:  // stripes
        // The ends lie 16 pixels outside the tile, so the round caps of radius 7 do not show.
        for (int i = -1; i < 3; ++i) canvas.Fill(Capsule({i * 32.0f - 16, -16}, {i * 32.0f + 48, 80}, 7), ink);
        break;
    case 1:  // dots
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) canvas.Fill(Circle({16 + x * 32.0f, 16 + y * 32.0f}, 9), ink);
        break;
    case 2:  // checks
        canvas.Fill(RoundedBox({16, 16}, {16, 16}, 0), ink);
        canvas.Fill(RoundedBox({48, 48}, {16, 16}, 0), ink);
        break;
    case 3:  // waves
        for (int row = 0; row < 2; ++row) {
            const float y0 = 16 + row * 32.0f;
            // One sine period spans the 64 pixels, so the crest line has the same height at the
            // left and right edges. The limit of y0 + 8 leaves room for the swing of 6.
            canvas.Fill(BelowCurve([y0](float x) { return y0 + 6 * std::sin(x / kSize * 2 * kPi); }, 0, kSize, y0 - 14, y0 + 8),
                        ink);
        }
        break;
    case 4:  // stars
        canvas.Fill(Polygon(StarPoints({32, 32}, 20, 9, 5)), ink);
        break;
    default:  // hearts
        canvas.Fill(Union(Union(Circle({25, 36}, 9), Circle({39, 36}, 9)), Polygon({{16.5f, 32}, {47.5f, 32}, {32, 14}})), ink);
        break;
    }
    return canvas.ToPixels();
}

engine::PixelBuffer ColoringSticker(int index) {
    constexpr float kSize = 128;
    Canvas canvas(static_cast<int>(kSize), static_cast<int>(kSize));
    // Used by the flower, the balloon and the fish; the other stickers have fixed colours.
    const Rgba colour = Hue(index / 8.0f);
    const Vector2 c{64, 64};
    switch (index % 8) {
    case 0: canvas.Fill(Polygon(StarPoints(c, 58, 26, 5), 3), Rgba{1, 0.8f, 0.1f, 1}); break;
    case 1:
        canvas.Fill(Union(Union(Circle({44, 76}, 26), Circle({84, 76}, 26)), Polygon({{20, 66}, {108, 66}, {64, 12}}, 2)),
                    Rgba{0.95f, 0.2f, 0.35f, 1});
        break;
    case 2:
        for (int i = 0; i < 8; ++i) {
            const float a = i * kPi / 4;
            canvas.Fill(Capsule(c, {64 + std::cos(a) * 58, 64 + std::sin(a) * 58}, 6), Rgba{1, 0.7f, 0.1f, 1});
        }
        canvas.Fill(Circle(c, 34), Rgba{1, 0.85f, 0.2f, 1});
        break;
    case 3:
        for (int i = 0; i < 5; ++i) {
            const float a = i * 2 * kPi / 5;
            canvas.Fill(Circle({64 + std::cos(a) * 30, 64 + std::sin(a) * 30}, 24), colour.Lighter(0.3f));
        }
        canvas.Fill(Circle(c, 18), Rgba{1, 0.85f, 0.2f, 1});
        break;
    case 4:
        canvas.Fill(Capsule({64, 10}, {64, 50}, 2), kInk);
        canvas.Fill(Ellipse({64, 80}, 36, 44), colour);
        break;
    case 5:
        canvas.Fill(Circle(c, 56), Rgba{1, 0.85f, 0.2f, 1});
        canvas.Fill(Circle({44, 80}, 8), kInk);
        canvas.Fill(Circle({84, 80}, 8), kInk);
        // The cut-out circle sits 16 higher and is slightly larger, leaving a crescent from y = 28
        // to 42 at its middle.
        canvas.Fill(Subtract(Circle({64, 60}, 32), Circle({64, 76}, 34)), kInk);
        break;
    case 6:
        canvas.Fill(Union(Union(Circle({40, 56}, 26), Circle({70, 70}, 32)), Circle({96, 54}, 22)), Rgba{0.8f, 0.9f, 1, 1});
        break;
    default:
        canvas.Fill(Ellipse({56, 64}, 40, 26), colour);
        canvas.Fill(Polygon({{90, 64}, {122, 90}, {122, 38}}, 2), colour);
        canvas.Fill(Circle({38, 70}, 6), kInk);
        break;
    }
    return canvas.ToPixels();
}

// Returns a quarter of a second for "sticker" and one second for other tools. Those are noise
// through a filter whose cutoff and seed depend on the tool; an unknown name gets the brush's
// cutoff of 900 with seed 11.
std::vector<float> ColoringSound(std::string_view tool) {
    const float rate = static_cast<float>(kSampleRate);
    const bool once = tool == "sticker";
    std::vector<float> out(static_cast<std::size_t>(rate * (once ? 0.25f : 1.0f)));
    SeededRandom random(tool == "brush" ? 3u : tool == "crayon" ? 5u : tool == "spray" ? 7u : tool == "pattern" ? 9u : 11u);
    float low = 0, band = 0;
    const float cutoff = tool == "spray" ? 5000.0f : tool == "crayon" ? 1800.0f : 900.0f;
    // Coefficient of a state-variable filter. It has to stay small for the filter to remain
    // stable, so the cutoff must lie well below the sample rate.
    const float f = 2.0f * std::sin(kPi * cutoff / rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        if (once) {
            // `pitch` rises from 500 towards 1500 over the sound, while the decay brings the
            // volume down to about 4 percent by the end, so it stops without a hard cut.
            const float pitch = 500.0f * std::pow(3.0f, t / 0.25f);
            out[i] = std::sin(2 * kPi * pitch * t) * std::exp(-t / 0.08f) * 0.5f;
            continue;
        }
        // The order counts: low takes in the previous band, high is what remains of the noise
        // after low and the damped band, and band, the output, is updated last. The 0.6 sets the
        // damping.
        low += f * band;
        const float high = random.Range(-1, 1) - low - 0.6f * band;
        band += f * high;
        // Loops seamlessly: a gentle sway that starts and ends at the same level.
        const float sway = 0.7f + 0.3f * std::sin(2 * kPi * 2.0f * t);
        // Crayon alone takes a second random number per sample and doubles about 2 samples in 100,
        // which gives a scratchy crackle.
        const float grit = tool == "crayon" ? (random.Unit() < 0.02f ? 2.0f : 1.0f) : 1.0f;
        out[i] = band * sway * grit;
    }
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> ColoringMusic(int index) {
    const float rate = static_cast<float>(kSampleRate);
    constexpr float kSeconds = 8.0f;
    std::vector<float> out(static_cast<std::size_t>(rate * kSeconds));
    static constexpr int kMelodies[3][16] = {
        {72, 76, 79, 76, 74, 77, 81, 77, 72, 76, 79, 84, 79, 76, 74, 72},
        {67, 71, 74, 71, 69, 72, 76, 72, 67, 71, 74, 79, 74, 71, 69, 67},
        {69, 72, 76, 72, 71, 74, 77, 74, 69, 72, 76, 81, 76, 72, 71, 69},
    };
    // `index` must not be negative, as it selects a row; 3 starts again at the first tune.
    const int* melody = kMelodies[index % 3];
    const float beat = kSeconds / 16;
    for (int n = 0; n < 16; ++n) {
        // The melodies hold MIDI note numbers: 69 gives 440 Hz, 81 twice that, and 72 about 523
        // Hz.
        const float frequency = 440.0f * std::pow(2.0f, (melody[n] - 69) / 12.0f);
        const std::size_t start = static_cast<std::size_t>(n * beat * rate);
        // A note rings for 1.5 beats, 0.75 seconds, while the next begins after 0.5, hence the +=
        // below. The second condition cuts the last note, which starts at 7.5 seconds, at the end
        // of the buffer.
        for (std::size_t i = 0; i < static_cast<std::size_t>(beat * 1.5f * rate) && start + i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // The 10 ms ramp avoids a click at the start of the note.
            const float envelope = std::min(1.0f, t / 0.01f) * std::exp(-t / 0.35f);
            const float phase = 2 * kPi * frequency * t;
            out[start + i] += envelope * (std::sin(phase) + 0.2f * std::sin(2 * phase));
        }
    }
    // Overlapping notes add up, so the level can be set only after all of them are mixed.
    Normalize(out, 0.45f);
    return out;
}

} // namespace content_gen
