#pragma once
// The synthesised placeholder sounds, as samples in -1..1 at kSampleRate (see WavEncoder.h).

#include <vector>

namespace content_gen {

std::vector<float> ClickSound();   // 40 ms
std::vector<float> PopSound();     // 120 ms rising chirp
std::vector<float> WhooshSound();  // 250 ms noise sweep
std::vector<float> MenuMusic();    // 10 s, loops without a seam
// A short cheerful arpeggio starting on the MIDI note `rootNote`; `variant` picks the pattern.
std::vector<float> Jingle(int rootNote, int variant);

} // namespace content_gen
