#pragma once
// UTF-8 forms of UTF-16 code units for the binary codecs. Unlike text formats, the codecs must carry
// every code unit through unchanged, unpaired surrogate halves included, so these forms write and read
// a surrogate half as its own three-byte sequence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Appends each code unit on its own: below 0x80 one byte, below 0x800 two, otherwise three
// (a surrogate pair becomes two three-byte sequences).
void AppendUtf8PerUnit(std::vector<std::uint8_t>& out, std::u16string_view text);

// Appends standard UTF-8 (a surrogate pair as one four-byte sequence); an unpaired half takes three bytes.
void AppendUtf8(std::vector<std::uint8_t>& out, std::u16string_view text);

// Number of bytes AppendUtf8PerUnit writes.
std::size_t Utf8PerUnitSize(std::u16string_view text);

// Decodes UTF-8 into code units, accepting three-byte surrogate halves and four-byte sequences (as a
// surrogate pair). Returns false on malformed input: bad lead or continuation bytes, overlong forms,
// values above U+10FFFF or a sequence cut off by the end.
bool DecodeUtf8Units(const std::uint8_t* bytes, std::size_t size, std::u16string& out);

inline bool IsAscii(std::span<const std::uint8_t> bytes) {
    std::uint8_t high = 0;
    for (std::uint8_t b : bytes) high |= b;
    return high < 0x80;
}

inline bool IsAscii(std::u16string_view text) {
    for (char16_t unit : text)
        if (unit >= 0x80) return false;
    return true;
}
