#pragma once
// What the garage's paint canvas falls back on when a tool brings no emitter or sound of its own:
// the particle templates "Glim Brush/<Tool>Particle" and the stroke loops "Glim Brush/<tool>".

namespace playroom::content::cars_content {

void RegisterGlimBrushResources();

} // namespace playroom::content::cars_content
