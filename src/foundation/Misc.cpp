/*
 * Small conversions, plus thin queries of connectivity and the Android level. Colour text is
 * handled two digits to a component in both directions, with one helper rejecting non-digits on
 * the way in. The day text is chosen by number, looked up, then filled in.
 */
#include "src/foundation/Misc.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/device/Device.h"
#include "engine/text/Localization.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads two characters, so the caller must have checked the length. "80" gives 8 * 16 + 0 = 128,
// then 128 / 255, about 0.502.
float HexComponent(const std::string& hex, std::size_t at) {
    const int high = HexDigit(hex[at]);
    const int low = HexDigit(hex[at + 1]);
    if (high < 0 || low < 0) throw std::invalid_argument("\"" + hex + "\" is not a hexadecimal colour");
    return static_cast<float>(high * 16 + low) / 255.0f;
}

} // namespace

bool Misc::InternetAvailable() {
    const auto reachability = engine::Application::internetReachability();
    return reachability == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           reachability == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string Misc::ColorToHex(engine::Color32 color) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::uint8_t component : {color.r, color.g, color.b}) {
        hex.push_back(digits[component >> 4]);
        hex.push_back(digits[component & 0x0F]);
    }
    return hex;
}

// Characters past the sixth are ignored, and a leading # fails as a non-digit.
engine::Color Misc::HexToColor(const std::string& hex) {
    if (hex.size() < 6) throw std::invalid_argument("\"" + hex + "\" is shorter than six hexadecimal digits");
    return engine::Color{HexComponent(hex, 0), HexComponent(hex, 2), HexComponent(hex, 4), 1.0f};
}

std::int32_t Misc::UnixTime(const DateTime& date) { return static_cast<std::int32_t>(date.UnixSecondsOfReading()); }

std::string Misc::GetDaysString(int days, int size) {
    // 0, 5, 21 and negative counts all take days_4.
    const char* term = days == 1 ? "days_1" : (days >= 2 && days <= 4) ? "days_234" : "days_4";
    std::string pattern = engine::Localization::GetTerm(term);
    // An empty translation falls back to the key, so some text is still shown.
    if (pattern.empty()) pattern = term;
    std::string number = std::to_string(days);
    if (size > 0) number = "<size=" + std::to_string(size) + ">" + number + "</size>";
    // Translations are filled positionally only; stray braces in a translation stay as written.
    return engine::FormatPositional(pattern, {number});
}

std::int32_t Misc::GetSDKInt() { return engine::Device::android().sdkLevel(); }
