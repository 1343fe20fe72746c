/*
 * Forwards to the global `Misc`, except for the day text, which ignores its arguments; the leading
 * `::` matters, because plain `Misc` here names this struct and the calls would recurse.
 */
#include "src/cars/core/Misc.h"

#include "src/foundation/Misc.h"

namespace cars::core {

std::string Misc::ColorToHex(engine::Color color) { return ::Misc::ColorToHex(engine::Color32::FromColor(color)); }

engine::Color Misc::HexToColor(const std::string& hex) { return ::Misc::HexToColor(hex); }

bool Misc::InternetAvailable() { return ::Misc::InternetAvailable(); }

std::int32_t Misc::UnixTime(const DateTime& date) { return ::Misc::UnixTime(date); }

std::string Misc::GetDaysString(int /*days*/, int /*size*/) { return {}; }

std::int32_t Misc::GetSDKInt() { return ::Misc::GetSDKInt(); }

} // namespace cars::core
