/*
 * Synthesises the interface sounds, the paint stroke loops, the menu music and the jingles. The
 * effects are computed sample by sample from gliding tones or filtered noise, while the music and
 * jingles are mixed from struck notes by AddNote. Normalize runs last in each of them, so
 * amplitudes inside a sound matter only relative to each other. Noise comes from generators seeded
 * with constants on every call, so a sound repeats exactly.
 */
#include "tools/playroom-content-gen/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "tools/playroom-content-gen/SeededRandom.h"
#include "tools/playroom-content-gen/WavEncoder.h"

namespace content_gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRate = static_cast<float>(kSampleRate);

std::size_t Samples(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// Note 69 is 440 Hz and 12 notes make an octave: 81 gives 880 Hz, 57 gives 220 Hz.
float NoteFrequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to scale by and stays as it is; going on would divide by zero.
    if (loudest <= 0) return;
    for (float& s : samples) s *= peak / loudest;
}

// Callers fill this by position, so the order of the fields matters.
struct Note {
    float frequency;
    float seconds;      // sounding length; the note fades out over its last 20 ms
    float amplitude;
    float decaySeconds; // exponential decay of a struck note
    float overtones;    // 0 = pure sine, 1 = bright
};

// Adds a soft struck note at `start`; with `wrap` the tail continues at the buffer's start,
// which makes a loop seamless.
void AddNote(std::vector<float>& out, std::size_t start, const Note& note, bool wrap) {
    const std::size_t length = Samples(note.seconds);
    // In seconds: a short ramp in and a short fade out, which keep a note from clicking at its
    // ends.
    const float attack = 0.008f, release = 0.02f;
    for (std::size_t i = 0; i < length; ++i) {
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            // The last melody note of MenuMusic starts at 9.375 s and lasts 1 s, so its final
            // 0.375 s lands at the beginning of the 10 s buffer.
            at %= out.size();
        }
        const float t = static_cast<float>(i) / kRate;
        float envelope = std::min(1.0f, t / attack) * std::exp(-t / note.decaySeconds);
        // The decay alone doesn't reach zero: a 1 s note with a 0.4 s decay still has about 8
        // percent left at its end.
        envelope *= std::clamp((note.seconds - t) / release, 0.0f, 1.0f);
        const float phase = 2 * kPi * note.frequency * t;
        const float wave = std::sin(phase) + note.overtones * (0.3f * std::sin(2 * phase) + 0.1f * std::sin(3 * phase));
        // Added rather than assigned, because notes overlap.
        out[at] += note.amplitude * envelope * wave;
    }
}

} // namespace

std::vector<float> ClickSound() {
    std::vector<float> out(Samples(0.040f));
    SeededRandom random(11);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The noise dies away several times faster than the tick, so it colours only the first few
        // milliseconds.
        const float noise = random.Range(-1, 1) * std::exp(-t / 0.002f);
        const float tick = std::sin(2 * kPi * 1800.0f * t) * std::exp(-t / 0.007f);
        out[i] = 0.4f * noise + tick;
    }
    // The decaying tick isn't quite zero yet, so the last sample is forced there.
    out.back() = 0;
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> PopSound() {
    std::vector<float> out(Samples(0.120f));
    const float duration = static_cast<float>(out.size()) / kRate;
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float frequency = 350.0f * std::pow(4.0f, t / duration); // two octaves up
        // The phase is summed because the frequency changes with every sample. It runs from 350
        // through 700 at the middle towards 1400 Hz.
        phase += 2 * kPi * frequency / kRate;
        const float fall = 1.0f - t / duration;
        out[i] = std::min(1.0f, t / 0.004f) * fall * fall * std::sin(phase);
    }
    Normalize(out, 0.5f);
    return out;
}

std::vector<float> WhooshSound() {
    std::vector<float> out(Samples(0.250f));
    const float duration = static_cast<float>(out.size()) / kRate;
    SeededRandom random(23);
    // The filter's memory, carried from one sample to the next.
    float low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Goes from 0 to 1 and back. It drives both the cutoff, 400 to 3500 Hz and back, and the
        // loudness, so the sound starts and ends in silence.
        const float sweep = std::sin(kPi * t / duration);
        const float cutoff = 400.0f + 3100.0f * sweep;
        const float f = 2.0f * std::sin(kPi * cutoff / kRate);
        // State-variable band-pass over white noise.
        low += f * band;
        const float high = random.Range(-1, 1) - low - 0.7f * band;
        band += f * high;
        out[i] = band * sweep;
    }
    Normalize(out, 0.45f);
    return out;
}

std::vector<float> SirenSound() {
    std::vector<float> out(Samples(1.6f));
    const float duration = static_cast<float>(out.size()) / kRate;
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // High and low every 0.4 s, gliding between them instead of jumping.
        const float turn = 0.5f + 0.5f * std::tanh(8.0f * std::sin(kPi * t / 0.4f));
        // Swings between about 620 and 880 Hz. A full high and low turn takes 0.8 s, so the sound
        // holds two.
        const float frequency = 620.0f + 260.0f * turn;
        phase += 2 * kPi * frequency / kRate;
        // The smallest term wins: a ramp of 0.05 s at the start, full level in between and a fall
        // of 0.15 s at the end.
        const float edge = std::min({1.0f, t / 0.05f, (duration - t) / 0.15f});
        out[i] = edge * (0.8f * std::sin(phase) + 0.2f * std::sin(2 * phase));
    }
    Normalize(out, 0.4f);
    return out;
}

std::vector<float> PaintStrokeSound(std::string_view tool) {
    const bool pencil = tool == "pencil", spray = tool == "spray";
    std::vector<float> out(Samples(1.0f));
    // Each tool has its own seed, so the loops don't share the same noise.
    SeededRandom random(pencil ? 31u : spray ? 37u : 41u);
    // This filter turns unstable at high cutoffs (6 kHz at this rate already does).
    const float cutoff = pencil ? 2600.0f : spray ? 4500.0f : 700.0f;
    const float f = 2.0f * std::sin(kPi * cutoff / kRate);
    float low = 0, band = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The order matters: high uses the low value just updated, and band then uses that high.
        low += f * band;
        const float high = random.Range(-1, 1) - low - 0.6f * band;
        band += f * high;
        // Whole cycles over the second, so the loop has no seam: the pencil scratches in strokes,
        // the brush sways slowly, the spray hisses steadily.
        const float sway = pencil ? 0.55f + 0.45f * std::abs(std::sin(2 * kPi * 3.0f * t))
                           : spray ? 0.9f + 0.1f * std::sin(2 * kPi * 4.0f * t)
                                   : 0.65f + 0.35f * std::sin(2 * kPi * 1.0f * t);
        // The spray adds some of the high part for a brighter hiss; the other tools use the band
        // alone.
        out[i] = (spray ? high * 0.3f + band : band) * sway;
    }
    Normalize(out, pencil ? 0.35f : 0.4f);
    return out;
}

std::vector<float> MenuMusic() {
    constexpr int kBeats = 16;
    std::vector<float> out(Samples(10.0f));
    // Beat positions come from the real buffer length and are rounded one by one, so rounding
    // errors don't add up over the 16 beats. A beat lasts 0.625 s.
    const double beatSamples = static_cast<double>(out.size()) / kBeats;
    const float beatSeconds = 10.0f / kBeats;
    auto beatStart = [&](double beat) { return static_cast<std::size_t>(std::llround(beat * beatSamples)); };

    constexpr std::array<int, kBeats> melody{76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 81, 84, 79, 76, 74, 72};
    for (int i = 0; i < kBeats; ++i)
        AddNote(out, beatStart(i), {NoteFrequency(melody[i]), beatSeconds * 1.6f, 0.22f, 0.40f, 0.6f}, true);
    // A gentle off-beat echo an octave down keeps the loop moving without getting busy.
    for (int i = 0; i < kBeats; i += 2)
        AddNote(out, beatStart(i + 0.5), {NoteFrequency(melody[i] - 12), beatSeconds, 0.07f, 0.25f, 0.3f}, true);
    // One note for each bar of four beats, struck on the bar's first and third beat.
    constexpr std::array<int, 4> bass{48, 45, 41, 43};
    for (int bar = 0; bar < 4; ++bar)
        for (int half = 0; half < 2; ++half)
            AddNote(out, beatStart(bar * 4 + half * 2), {NoteFrequency(bass[bar]), beatSeconds * 2, 0.16f, 0.7f, 0.1f},
                    true);
    // Melody, echo and bass overlap and wrap around, so the peak is known only once all notes are
    // in.
    Normalize(out, 0.3f);
    return out;
}

std::vector<float> Jingle(int rootNote, int variant) {
    // Semitones above the root note, one row per variant. The sixth row starts on 7, so its first
    // note isn't the root.
    constexpr std::array<std::array<int, 4>, 8> patterns{{
        {0, 4, 7, 12},
        {0, 7, 4, 12},
        {0, 2, 4, 7},
        {0, 5, 9, 12},
        {0, 4, 9, 7},
        {7, 4, 7, 12},
        {0, 4, 5, 7},
        {0, 7, 12, 16},
    }};
    // Variants repeat after eight, so 11 picks the same row as 3. Negative values stay in range
    // too, with -1 picking the last row.
    const auto& pattern = patterns[static_cast<std::size_t>(variant) % patterns.size()];
    const float step = 0.11f, last = 0.45f;
    // The fourth note starts at 0.33 s and lasts 0.45 s, so it fills the 0.78 s buffer to its end.
    std::vector<float> out(Samples(step * 3 + last));
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool final = i + 1 == pattern.size();
        // The earlier notes last 0.165 s and overlap the next by 0.055 s; the final one is louder
        // and rings longer.
        const Note note{NoteFrequency(rootNote + pattern[i]), final ? last : step * 1.5f, final ? 0.3f : 0.24f,
                        final ? 0.22f : 0.12f, 0.5f};
        AddNote(out, Samples(step * static_cast<float>(i)), note, false);
    }
    Normalize(out, 0.5f);
    return out;
}

} // namespace content_gen
