#pragma once
// Compact binary encoding of the account server's messages. Head bytes carry a 3-bit major type and a
// 5-bit argument, numbers are little-endian, single-byte codes carry dates, vectors, colours and packed
// arrays, and a ring of the last 256 short strings lets a repeated key cost one or two bytes. The server
// speaks the same encoding, so the bytes written here are a wire format.
//
// Decoding takes hostile input: a truncated or damaged message, counts the remaining bytes cannot hold,
// nesting deeper than MaxNesting or malformed UTF-8 raise a DecodeError. Encoding raises an EncodeError
// for what the format cannot hold (dates outside the 32-bit range, huge packed arrays, cycles, nesting
// deeper than the decoder accepts) instead of writing a message the peer would misread.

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

class BOR {
public:
    static constexpr int MaxNesting = 256;
    static constexpr std::size_t FirstBufferSize = 6400;

    // Leading 0x00, then the value.
    static std::vector<std::uint8_t> Encode(const Value& o);
    // Null for empty data.
    static Value Decode(std::span<const std::uint8_t> data);

    // The same on one BOR object; an object serves one message.
    std::vector<std::uint8_t> EncodeValue(const Value& o);
    Value DecodeValue(std::span<const std::uint8_t> data);

private:
    void writeValue(const Value& v, int depth);
    void writeHead(std::uint8_t major, std::uint64_t argument);
    void writeString(const std::u16string& s);
    void writeArrayCount(std::size_t count);
    void writePackedArray(const Array& array);
    void writeFloat(float f);
    void writeLittleEndian(std::uint64_t value, int bytes);

    Value readValue(DecodeCursor& in, int depth);
    Value readSingleByteCode(DecodeCursor& in, std::uint8_t code);
    Value readPackedArray(DecodeCursor& in, std::uint8_t code);
    static std::uint64_t readArgument(DecodeCursor& in, std::uint8_t low5);
    static std::size_t readArrayCount(DecodeCursor& in);

    std::vector<std::uint8_t> data;
    StringRing strings;  // encoder: strings of 2 to 63 units written in full
    DecodedStringRing received;  // decoder: the same strings read in full
    ContainerPath path{"BOR", MaxNesting};  // encoder: tables and lists being written
};
