#pragma once
// The app's games in carousel order: the one list read by the menu, by the content registration
// and by the art generator (tools/playroom-content-gen), which draws each game's card, preview,
// background and jingle from it. Header-only and free of engine types, so that the build-time
// generator can include it too.

#include <array>
#include <string_view>

namespace playroom::games {

struct CatalogueColour {
    float r, g, b, a;
};

struct GameEntry {
    std::string_view label;       // content label, the game's name in events and its folder name
    std::string_view firstScene;  // content key of the scene its menu tile opens
    bool shipsWithApp;            // its content is built in instead of downloaded
    CatalogueColour colour;       // card, preview and scene background
    CatalogueColour plate;        // disc behind the icon on the card
    int jingleRoot;               // MIDI note the game's jingle starts on
};

inline constexpr CatalogueColour kWhitePlate{1, 1, 1, 1};

inline constexpr std::array<GameEntry, 8> kGames{{
    {"cars", "cars_start", false, {0.94f, 0.30f, 0.28f, 1}, kWhitePlate, 72},
    {"shapes", "shapes_start", false, {0.23f, 0.56f, 0.96f, 1}, kWhitePlate, 74},
    {"coloring", "coloring_start", true, {0.64f, 0.40f, 0.92f, 1}, kWhitePlate, 76},
    {"robot", "robot_start", false, {0.10f, 0.72f, 0.68f, 1}, kWhitePlate, 67},
    {"sizes", "sizes_start", false, {1.00f, 0.60f, 0.16f, 1}, kWhitePlate, 77},
    {"lullaby", "lullaby_start", false, {0.30f, 0.33f, 0.76f, 1}, {0.13f, 0.15f, 0.40f, 1}, 69},
    {"animals", "animals_start", false, {0.38f, 0.76f, 0.30f, 1}, kWhitePlate, 79},
    {"transport", "transport_start", false, {0.99f, 0.80f, 0.16f, 1}, kWhitePlate, 71},
}};

// The entry of `label`; null for a label that is not a game.
constexpr const GameEntry* FindGame(std::string_view label) {
    for (const GameEntry& game : kGames)
        if (game.label == label) return &game;
    return nullptr;
}

} // namespace playroom::games
