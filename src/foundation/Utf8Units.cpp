/*
 * Turns UTF-16 code units into UTF-8 bytes and back without losing a unit. The two writers differ
 * only in how they treat a surrogate pair: one writes each half as three bytes, the other joins
 * the pair into four. The one decoder reads the output of both back to the same units. Writers and
 * decoder append to the caller's buffer and do not clear it first.
 */
#include "src/foundation/Utf8Units.h"

namespace {

// A unit is at most 0xFFFF, so three bytes are enough. Surrogate halves get no special case:
// 0xD83D becomes ED A0 BD.
void AppendUnit(std::vector<std::uint8_t>& out, std::uint32_t unit) {
    if (unit < 0x80) {
        out.push_back(static_cast<std::uint8_t>(unit));
    } else if (unit < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (unit >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (unit >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((unit >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (unit & 0x3F)));
    }
}

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

} // namespace

void AppendUtf8PerUnit(std::vector<std::uint8_t>& out, std::u16string_view text) {
    for (char16_t unit : text) AppendUnit(out, unit);
}

void AppendUtf8(std::vector<std::uint8_t>& out, std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // Each half carries ten bits of the value above 0x10000. D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600, written F0 9F 98 80.
            std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                               (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
            out.push_back(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
            // The low half went out with the pair; without this step it would be written again on
            // its own.
            ++i;
        } else {
            AppendUnit(out, unit);
        }
    }
}

std::size_t Utf8PerUnitSize(std::u16string_view text) {
    std::size_t size = 0;
    // The limits must stay the same as in AppendUnit, or the size no longer matches the bytes
    // written.
    for (char16_t unit : text) size += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    return size;
}

// On failure out keeps the units decoded before the bad sequence.
bool DecodeUtf8Units(const std::uint8_t* bytes, std::size_t size, std::u16string& out) {
    std::size_t i = 0;
    auto continuation = [&](std::size_t at) { return at < size && (bytes[at] & 0xC0) == 0x80; };
    while (i < size) {
        const std::uint8_t lead = bytes[i];
        if (lead < 0x80) {
            out.push_back(lead);
            i += 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            // C0 and C1 could only spell values below 0x80, so they are refused as leads and this
            // branch needs no overlong check.
            if (!continuation(i + 1)) return false;
            out.push_back(static_cast<char16_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F)));
            i += 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            if (!continuation(i + 1) || !continuation(i + 2)) return false;
            std::uint32_t cp = ((lead & 0x0Fu) << 12) | ((bytes[i + 1] & 0x3Fu) << 6) | (bytes[i + 2] & 0x3Fu);
            if (cp < 0x800) return false;  // overlong
            out.push_back(static_cast<char16_t>(cp));
            i += 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            if (!continuation(i + 1) || !continuation(i + 2) || !continuation(i + 3)) return false;
            std::uint32_t cp = ((lead & 0x07u) << 18) | ((bytes[i + 1] & 0x3Fu) << 12) |
                               ((bytes[i + 2] & 0x3Fu) << 6) | (bytes[i + 3] & 0x3Fu);
            // Lead F0 can still spell a value below 0x10000 and F4 one that is too large: F4 90 80
            // 80 is 0x110000.
            if (cp < 0x10000 || cp > 0x10FFFF) return false;
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}
