#pragma once
// The shapes game's pictures and sounds: a white piece and a white hole outline per form (the
// game tints them), the trail's dot, the pieces' sounds, and the spoken words of the shapes as
// short syllable-like tones per word and language.

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace content_gen {

const std::vector<std::string_view>& ShapesForms();
// 128x128: the filled piece, or the hole's outline over a faint fill.
engine::PixelBuffer ShapesPiece(std::string_view form, bool hole);
// The words the voice speaks: colours, sizes and forms.
const std::vector<std::string_view>& ShapesWords();
const std::vector<std::string_view>& ShapesLanguages();
std::vector<float> ShapesWordSound(std::string_view word, std::string_view language);
// "show", "return" and "gone".
std::vector<float> ShapesEffect(std::string_view name);

} // namespace content_gen
