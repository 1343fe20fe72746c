#pragma once
// Concise Binary Object Representation (RFC 7049 heads: 3-bit major type, 5-bit argument, arguments 24
// to 27 followed by 1, 2, 4 or 8 big-endian bytes) for trees of tables, lists, strings, int32, bools and
// floating-point numbers, with an own extension: a ring of the last 256 short ASCII strings that later
// occurrences refer back to through simple values (0xE0 + distance, or 0xF8 and the distance).
//
// Decoding takes hostile input: truncation, counts the remaining bytes cannot hold, nesting deeper than
// MaxNesting, non-string table keys and malformed UTF-8 raise a DecodeError. Encoding raises an
// EncodeError for cycles and nesting the decoder would refuse.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "src/foundation/CodecError.h"
#include "src/foundation/ContainerPath.h"
#include "src/foundation/DecodedStringRing.h"
#include "src/foundation/StringRing.h"
#include "src/foundation/Value.h"

class DecodeCursor;

class CBOR {
public:
    static constexpr int MaxNesting = 256;
    static constexpr std::size_t FirstBufferSize = 6144;

    // With stringReferences, repeated ASCII strings of 2 to 63 characters are written as references.
    static std::vector<std::uint8_t> Encode(const Value& o, bool stringReferences);
    // Null for empty data.
    static Value Decode(std::span<const std::uint8_t> data);

    // The same on one CBOR object; an object serves one message.
    std::vector<std::uint8_t> EncodeValue(const Value& o);
    Value DecodeValue(std::span<const std::uint8_t> data);

    bool stringReferences = false;

private:
    void writeValue(const Value& v, int depth);
    void writeHead(std::uint8_t major, std::uint64_t argument);
    void writeString(const std::u16string& s);

    Value readValue(DecodeCursor& in, int depth);
    Value readSimple(DecodeCursor& in, std::uint8_t head);

    std::vector<std::uint8_t> data;
    StringRing strings;  // encoder: ASCII strings of 2 to 63 characters
    DecodedStringRing received;  // decoder: the same strings
    ContainerPath path{"CBOR", MaxNesting};  // encoder: tables and lists being written
};
