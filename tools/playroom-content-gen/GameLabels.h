#pragma once
// The games of the demo content, in the order the catalog lists them, with their card colours:
// the app's game catalogue in the generator's own colour type.

#include <array>
#include <string_view>

#include "content/catalogue/GameCatalogue.h"
#include "tools/playroom-content-gen/Canvas.h"

namespace content_gen {

struct GameLabel {
    std::string_view name;
    Rgba colour;      // card and scene colour
    Rgba plate;       // disc behind the icon
    int jingleRoot;   // MIDI note the label's jingle starts on
    bool shipsWithApp; // its content is built in instead of downloaded
};

inline constexpr std::array<GameLabel, playroom::games::kGames.size()> kGameLabels = [] {
    constexpr auto rgba = [](playroom::games::CatalogueColour c) { return Rgba{c.r, c.g, c.b, c.a}; };
    std::array<GameLabel, playroom::games::kGames.size()> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const playroom::games::GameEntry& game = playroom::games::kGames[i];
        labels[i] = {game.label, rgba(game.colour), rgba(game.plate), game.jingleRoot, game.shipsWithApp};
    }
    return labels;
}();

} // namespace content_gen
