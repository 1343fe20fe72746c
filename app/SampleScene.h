#pragma once
// A tiny built-in scene that proves the path end to end until the real start-up scenes exist:
// a sprite, a title text, a button that changes colour on each click and a looping sound.

#include <array>

#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class Button;
class Image;
class SpriteRenderer;
class Text;
} // namespace engine

namespace playroom {

struct SampleScene {
    engine::SpriteRenderer* sprite = nullptr;
    engine::Text* title = nullptr;
    engine::Button* button = nullptr;
    engine::Image* buttonImage = nullptr;
    engine::AudioSource* sound = nullptr;

    // The colours the button takes, one per click, round and round.
    static constexpr std::array<engine::Color, 4> kButtonColours = {
        engine::Color{0.95f, 0.45f, 0.25f, 1}, engine::Color{0.30f, 0.75f, 0.35f, 1},
        engine::Color{0.25f, 0.50f, 0.95f, 1}, engine::Color{0.95f, 0.80f, 0.20f, 1}};
    static constexpr engine::Color kBackground{0.55f, 0.80f, 0.95f, 1};
};

// Builds the scene into the active scene.
SampleScene BuildSampleScene();

} // namespace playroom
