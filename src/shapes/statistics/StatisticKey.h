#pragma once
// The names of the shapes game's counters. A counter is stored under its key's name; the
// numbers are not stored (7 is not used).

#include <string>

#include "src/framework/core/EnumNames.h"

namespace Game::Shapes::Statistics {

enum class StatisticKey {
    Start = 0,
    Rate = 1,
    GoToStore = 2,
    DoNotLike = 3,
    ThirdRating = 4,
    EightRating = 5,
    SixteenRating = 6,
    ExtraGameBestScore = 8,
    Agreement = 9,
    ColorsLevel = 10,
    SizesLevel = 11,
    NamesLevel = 12,
    IsPlayedGame = 13,
};

} // namespace Game::Shapes::Statistics

template <>
struct Game::Shapes::Engine::Common::EnumInfo<Game::Shapes::Statistics::StatisticKey> {
    using K = Game::Shapes::Statistics::StatisticKey;
    static constexpr EnumMember<K> members[] = {
        {"Start", K::Start},
        {"Rate", K::Rate},
        {"GoToStore", K::GoToStore},
        {"DoNotLike", K::DoNotLike},
        {"ThirdRating", K::ThirdRating},
        {"EightRating", K::EightRating},
        {"SixteenRating", K::SixteenRating},
        {"ExtraGameBestScore", K::ExtraGameBestScore},
        {"Agreement", K::Agreement},
        {"ColorsLevel", K::ColorsLevel},
        {"SizesLevel", K::SizesLevel},
        {"NamesLevel", K::NamesLevel},
        {"IsPlayedGame", K::IsPlayedGame},
    };
};

namespace Game::Shapes::Statistics {

inline std::string KeyName(StatisticKey theKey) { return Engine::Common::EnumName(theKey); }

} // namespace Game::Shapes::Statistics
