#pragma once
// The synthesised placeholder sounds, as samples in -1..1 at kSampleRate (see WavEncoder.h).

#include <string_view>
#include <vector>

namespace content_gen {

std::vector<float> ClickSound();   // 40 ms
std::vector<float> PopSound();     // 120 ms rising chirp
std::vector<float> WhooshSound();  // 250 ms noise sweep
std::vector<float> SirenSound();   // 1.6 s, two tones taking turns, softened at both ends
std::vector<float> MenuMusic();    // 10 s, loops without a seam
// The paint canvas's stroke loops (1 s, no seam): "pencil" a light scratch, "brush" a soft swish,
// "spray" a hiss. Anything else is the brush.
std::vector<float> PaintStrokeSound(std::string_view tool);
// A short cheerful arpeggio starting on the MIDI note `rootNote`; `variant` picks the pattern.
std::vector<float> Jingle(int rootNote, int variant);

} // namespace content_gen
