#pragma once
// The games of the demo content, in the order the catalog lists them, with their card colours.

#include <array>
#include <string_view>

#include "tools/playroom-content-gen/Canvas.h"

namespace content_gen {

struct GameLabel {
    std::string_view name;
    Rgba colour;      // card and scene colour
    Rgba plate;       // disc behind the icon
    int jingleRoot;   // MIDI note the label's jingle starts on
    bool shipsWithApp; // its content is built in instead of downloaded
};

inline constexpr std::array<GameLabel, 8> kGameLabels{{
    {"cars", {0.94f, 0.30f, 0.28f, 1}, kWhite, 72, false},
    {"shapes", {0.23f, 0.56f, 0.96f, 1}, kWhite, 74, false},
    {"coloring", {0.64f, 0.40f, 0.92f, 1}, kWhite, 76, true},
    {"robot", {0.10f, 0.72f, 0.68f, 1}, kWhite, 67, false},
    {"sizes", {1.00f, 0.60f, 0.16f, 1}, kWhite, 77, false},
    {"lullaby", {0.30f, 0.33f, 0.76f, 1}, {0.13f, 0.15f, 0.40f, 1}, 69, false},
    {"animals", {0.38f, 0.76f, 0.30f, 1}, kWhite, 79, false},
    {"transport", {0.99f, 0.80f, 0.16f, 1}, kWhite, 71, false},
}};

} // namespace content_gen
