#pragma once
// BinMsg: the self-describing binary encoding of a value tree, used for the preference store files.
// Files written by one build are read by every later build, so the byte layout never changes.
//
// Message: 6-byte header (string-table hint, object-table hint, 4 reserved zero bytes), then one
// value. Numbers little-endian, counts big-endian, short strings and class objects that occur again
// are written once and referred back to by number.

#include <cstdint>
#include <span>
#include <vector>

#include "src/foundation/CodecError.h"
#include "src/foundation/Value.h"

class BinMsg {
public:
    static constexpr int AVG_SIZE = 6144;                  // default first-buffer estimate
    static constexpr int MaxDepth = 256;                   // nesting of containers and class objects
    static constexpr std::int32_t MaxCount = (1 << 26) - 1;  // largest count the head forms can carry

    // Throws EncodeError for what the format cannot hold: counts of 2^26 or more, dates beyond the
    // signed 32-bit seconds from 1980, arrays of five or more dimensions, elements that do not match
    // their array's type, unregistered classes, class objects that contain themselves, nesting deeper
    // than MaxDepth. Nothing half-written is returned.
    static std::vector<std::uint8_t> Encode(const Value& o, int estimateSize = AVG_SIZE);

    // Null for data shorter than 7 bytes. Throws DecodeError on truncated, damaged or hostile data
    // (never reads past the end, never reserves more than the remaining bytes can fill).
    static Value Decode(std::span<const std::uint8_t> data);

    // The same operations on an object of their own; each object serves one message.
    std::vector<std::uint8_t> EncodeValue(const Value& o, int estimateSize = AVG_SIZE);
    Value DecodeValue(std::span<const std::uint8_t> data);

private:
    bool used_ = false;
};
