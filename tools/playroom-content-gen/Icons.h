#pragma once
// The icons of the placeholder art, drawn from shapes so they scale to any size.

#include <string_view>

#include "tools/playroom-content-gen/Canvas.h"

namespace content_gen {

// The game's picture (car, shapes, palette, ...) centred on `center`, about 2 * `size` pixels wide.
// Unknown labels draw nothing.
void DrawGameIcon(Canvas& canvas, std::string_view label, Vector2 center, float size);

// A white UI symbol ("home", "settings", "download", "play", "close", "back") filling the canvas.
void DrawUiIcon(Canvas& canvas, std::string_view name);

} // namespace content_gen
