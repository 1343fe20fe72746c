/*
 * Draws the winter pictures from simple shapes and hands them out by name. Each drawing function
 * fills its own Canvas back to front, and WinterPicture chooses the function for a name listed by
 * WinterPictures. The list and the chain of comparisons have to be kept in step.
 */
#include "tools/playroom-content-gen/WinterArt.h"

#include <cmath>
#include <stdexcept>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"

namespace content_gen {

namespace {

constexpr Rgba kRed{0.86f, 0.10f, 0.14f, 1};
constexpr Rgba kGold{0.98f, 0.78f, 0.20f, 1};
constexpr Rgba kSkin{0.98f, 0.80f, 0.66f, 1};
constexpr Rgba kBrown{0.45f, 0.28f, 0.16f, 1};
constexpr Rgba kDark{0.16f, 0.16f, 0.20f, 1};

// 300x200: Santa, his beard and hat, sitting in a red sleigh on curled golden runners.
engine::PixelBuffer Santa() {
    Canvas c(300, 200);
    c.Fill(Capsule({40, 22}, {250, 22}, 6), kGold);
    c.Fill(Polygon({{250, 16}, {270, 30}, {262, 52}, {244, 40}}, 4), kGold);
    c.Fill(Capsule({90, 26}, {100, 60}, 4), kGold);
    c.Fill(Capsule({200, 26}, {190, 60}, 4), kGold);
    // The sleigh's body goes over the upper ends of the struts, which reach y = 60, so they seem
    // to come from beneath it.
    c.Fill(Polygon({{40, 60}, {250, 60}, {270, 120}, {30, 110}}, 14), kRed);
    c.Fill(RoundedBox({150, 66}, {110, 5}, 3), kGold);
    c.Fill(RoundedBox({128, 118}, {30, 26}, 10), kRed);        // body
    c.Fill(Circle({128, 156}, 20), kSkin);                      // face
    c.Fill(Ellipse({128, 142}, 22, 16), kWhite);                // beard
    c.Fill(Polygon({{106, 166}, {150, 166}, {168, 196}}, 4), kRed);
    c.Fill(Circle({168, 194}, 6), kWhite);                      // pompom
    // The brim comes after the hat and the beard; spanning y 163 to 173, it covers the hat's lower
    // edge at 166.
    c.Fill(RoundedBox({128, 168}, {24, 5}, 4), kWhite);         // hat's brim
    c.Fill(Circle({121, 158}, 2.5f), kDark);
    c.Fill(Circle({135, 158}, 2.5f), kDark);
    c.Fill(RoundedBox({190, 100}, {26, 20}, 8), kBrown);        // the sack of presents
    c.Fill(RoundedBox({190, 122}, {6, 6}, 2), kGold);
    return c.ToPixels();
}

// 400x100: white bumps of snow, their shadows pale blue.
engine::PixelBuffer SnowDrift() {
    Canvas c(400, 100);
    // The two waves add up to at most 22 + 10 = 32, so the edge stays between 26 and 90 on the
    // 100-pixel canvas.
    c.Fill(BelowCurve([](float x) { return 58 + 22 * std::sin(x * 0.024f) + 10 * std::sin(x * 0.061f + 1); }, 0, 400, 0,
                      100),
           Rgba{0.78f, 0.87f, 0.96f, 1});
    // This edge lies lower, between 18 and 74, and its waves are shifted, so the blue shows above
    // it in a band of changing width.
    c.Fill(BelowCurve([](float x) { return 46 + 20 * std::sin(x * 0.024f + 0.3f) + 8 * std::sin(x * 0.07f); }, 0, 400,
                      0, 100),
           kWhite);
    return c.ToPixels();
}

// 64x64: a six-armed snowflake.
engine::PixelBuffer Snowflake() {
    Canvas c(64, 64);
    for (int i = 0; i < 3; ++i) {
        // Each stroke runs right through the centre and gives two arms, so three strokes 60
        // degrees apart make six.
        const float a = static_cast<float>(i) * 3.14159265f / 3;
        const float dx = std::cos(a) * 28, dy = std::sin(a) * 28;
        // A half length of 28 plus the rounded end of 3 reaches 31, just inside the canvas's half
        // width of 32.
        c.Fill(Capsule({32 - dx, 32 - dy}, {32 + dx, 32 + dy}, 3), kWhite);
    }
    c.Fill(Circle({32, 32}, 6), kWhite);
    return c.ToPixels();
}

} // namespace

const std::vector<std::string>& WinterPictures() {
    static const std::vector<std::string> names = {"winter_santa", "winter_drift", "winter_flake"};
    return names;
}

// An unlisted name ends in std::invalid_argument; there is no fallback picture.
engine::PixelBuffer WinterPicture(const std::string& name) {
    if (name == "winter_santa") return Santa();
    if (name == "winter_drift") return SnowDrift();
    if (name == "winter_flake") return Snowflake();
    throw std::invalid_argument("no winter picture named " + name);
}

} // namespace content_gen
