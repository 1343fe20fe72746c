/*
 * Parses a number off the end of a string and draws random integers from an inclusive range.
 */
#include "src/framework/core/Utils.h"

#include <charconv>

#include "engine/core/Random.h"

namespace Game::Shapes::Engine::Common {

bool Utils::TryParseEnd(std::string_view theText, int& theValue) {
    theValue = 0;
    std::size_t digits = 0;
    // "level12" gives digits = 2 and the tail "12"; a minus sign is no digit, so "a-5" gives 5.
    while (digits < theText.size() && theText[theText.size() - 1 - digits] >= '0' &&
           theText[theText.size() - 1 - digits] <= '9')
        ++digits;
    if (digits == 0) return false;
    const std::string_view tail = theText.substr(theText.size() - digits);
    int value = 0;
    auto [end, ec] = std::from_chars(tail.data(), tail.data() + tail.size(), value);
    if (ec != std::errc() || end != tail.data() + tail.size()) return false;
    theValue = value;
    return true;
}

int RangeI::GetValue() const {
    // An inverted or single-value range gives Min without drawing a random number.
    if (Max <= Min) return Min;
    return engine::Random::Range(Min, Max + 1);
}

} // namespace Game::Shapes::Engine::Common
