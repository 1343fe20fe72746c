#pragma once
// Colour helpers shared by renderers.

#include "engine/core/Math.h"

namespace engine::render_detail {

inline Color32 ToColor32(const Color& c) { return Color32::FromColor(c); }
inline Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace engine::render_detail
