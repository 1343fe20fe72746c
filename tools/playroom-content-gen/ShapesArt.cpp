/*
 * Draws the pieces and holes of the shapes game and synthesises its sounds. FormShape turns a
 * form's name into a shape at a given radius, and ShapesPiece fills it once for a piece or twice
 * for a hole. A word's hash picks the pitch and colour of its syllables, which AddSyllable mixes
 * into one buffer. The output depends on the arguments alone, so equal arguments repeat the same
 * pixels and samples.
 */
#include "tools/playroom-content-gen/ShapesArt.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "tools/playroom-content-gen/Canvas.h"
#include "tools/playroom-content-gen/Shape.h"
#include "tools/playroom-content-gen/WavEncoder.h"

namespace content_gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// `turn` is the angle of the first corner in radians: a quarter circle puts a triangle's corner at
// the top, and 0 puts a hexagon's corner at the right.
std::vector<Vector2> RegularPolygon(Vector2 center, float radius, int corners, float turn) {
    std::vector<Vector2> points;
    for (int i = 0; i < corners; ++i) {
        const float a = turn + 2 * kPi * static_cast<float>(i) / static_cast<float>(corners);
        points.push_back({center.x + radius * std::cos(a), center.y + radius * std::sin(a)});
    }
    return points;
}

Shape FormShape(std::string_view form, float radius) {
    const Vector2 c{64, 64};
    if (form == "circle") return Circle(c, radius);
    if (form == "square") return RoundedBox(c, {radius * 0.86f, radius * 0.86f}, radius * 0.12f);
    // A triangle reaches twice as far up from its centre as down, 58.8 against 29.4 at radius 56.
    // The centre at y 58 makes up for part of that.
    if (form == "triangle") return Polygon(RegularPolygon({64, 58}, radius * 1.05f, 3, kPi / 2), radius * 0.06f);
    if (form == "star") return Polygon(StarPoints(c, radius * 1.05f, radius * 0.45f, 5), radius * 0.05f);
    if (form == "hexagon") return Polygon(RegularPolygon(c, radius, 6, 0), radius * 0.05f);
    throw std::invalid_argument("no shapes form " + std::string(form));
}

std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. Any change to it changes the sound of
// the words. The cast keeps the result the same whether char is signed or not.
unsigned Hash(std::string_view text) {
    unsigned h = 2166136261u;
    for (char ch : text) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

// A voiced syllable: a pitch with two formant-like overtones under a rise-and-fall envelope.
void AddSyllable(std::vector<float>& out, std::size_t start, float seconds, float pitch, float vowel) {
    const std::size_t length = Samples(seconds);
    for (std::size_t i = 0; i < length && start + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Half a sine wave, zero at both ends, so neighbouring syllables join without a click.
        const float envelope = std::sin(kPi * t / seconds);
        const float phase = 2 * kPi * pitch * t;
        // The weights add up to 1, which keeps a syllable within -1..1. The vowel shifts the
        // overtones: 0 puts them at 2 and 4 times the pitch, 0.75 at 2.75 and 5.5 times.
        out[start + i] += envelope * (0.6f * std::sin(phase) + 0.3f * std::sin(phase * (2 + vowel)) +
                                      0.1f * std::sin(phase * (4 + 2 * vowel)));
    }
}

} // namespace

const std::vector<std::string_view>& ShapesForms() {
    static const std::vector<std::string_view> forms = {"circle", "square", "triangle", "star", "hexagon"};
    return forms;
}

engine::PixelBuffer ShapesPiece(std::string_view form, bool hole) {
    Canvas c(128, 128);
    if (hole) {
        // A piece's radius of 56 lies between the hole's 50 and 60, so a piece laid on its hole
        // covers the faint middle and part of the rim.
        c.Fill(Subtract(FormShape(form, 60), FormShape(form, 50)), kWhite);
        c.Fill(FormShape(form, 50), Rgba{1, 1, 1, 0.22f});
    } else {
        c.Fill(FormShape(form, 56), kWhite);
        c.Fill(Circle({48, 82}, 12), Rgba{1, 1, 1, 0.45f}, 8);
    }
    return c.ToPixels();
}

const std::vector<std::string_view>& ShapesWords() {
    static const std::vector<std::string_view> words = {"red",     "green", "blue",   "yellow", "orange",
                                                        "purple",  "small", "medium", "big",    "circle",
                                                        "square",  "triangle", "star", "hexagon"};
    return words;
}

const std::vector<std::string_view>& ShapesLanguages() {
    static const std::vector<std::string_view> languages = {"en", "ru"};
    return languages;
}

std::vector<float> ShapesWordSound(std::string_view word, std::string_view language) {
    const unsigned h = Hash(word);
    // Judged by length alone: "star" gets one syllable, "medium" two and "triangle" three.
    const int syllables = 1 + static_cast<int>(word.size() > 5) + static_cast<int>(word.size() > 7);
    // Any language other than "ru" gets the higher voice.
    const float base = language == "ru" ? 180.0f : 220.0f;
    const float syllable = 0.16f;
    // The extra 0.05 s stays silent after the last syllable, so three syllables take 0.53 s.
    std::vector<float> out(Samples(syllable * static_cast<float>(syllables) + 0.05f), 0.0f);
    for (int s = 0; s < syllables; ++s) {
        // Each syllable reads other bits of the hash. The remainder 0 to 5 raises the pitch by up
        // to 40 percent, from 220 to 308 Hz at most.
        const float pitch = base * (1 + 0.08f * static_cast<float>((h >> (4 * s)) % 6));
        const float vowel = static_cast<float>((h >> (3 * s + 1)) % 4) * 0.25f;
        AddSyllable(out, Samples(syllable * static_cast<float>(s)), syllable, pitch, vowel);
    }
    for (float& v : out) v *= 0.5f;
    return out;
}

std::vector<float> ShapesEffect(std::string_view name) {
    // Names other than "return" and "gone" get the rising 400 to 800 Hz tone of "show".
    const float seconds = name == "return" ? 0.18f : 0.12f;
    std::vector<float> out(Samples(seconds), 0.0f);
    const float from = name == "gone" ? 900.0f : name == "return" ? 500.0f : 400.0f;
    const float to = name == "gone" ? 300.0f : name == "return" ? 350.0f : 800.0f;
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(out.size());
        // Summing small steps keeps the wave continuous while the frequency glides; multiplying
        // the current frequency by the time would bend the pitch too far.
        phase += 2 * kPi * (from + (to - from) * t) / kSampleRate;
        out[i] = 0.4f * std::sin(phase) * (1 - t);
    }
    return out;
}

} // namespace content_gen
