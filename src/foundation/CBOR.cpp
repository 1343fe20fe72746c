/*
 * Turns a value tree into CBOR bytes and back, each direction by one recursive walk that handles a
 * head byte, then its argument, then the contents. The encoder appends to one buffer, and the
 * decoder moves one cursor forward over the input. Both keep a ring of recent short ASCII strings,
 * and a repeat can be written as its distance back in that ring. The ring itself is not part of
 * the message, so both sides must enter the same strings in the same order, or later references
 * would resolve to other strings.
 */
#include "src/foundation/CBOR.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "src/foundation/DecodeCursor.h"
#include "src/foundation/Utf8Units.h"

namespace {

// Major types fill the top three bits of a head byte and leave the low five for the argument: 0x45
// starts an ASCII string of 5 bytes.
constexpr std::uint8_t MajorUnsigned = 0x00;
constexpr std::uint8_t MajorNegative = 0x20;
constexpr std::uint8_t MajorBytes = 0x40;  // carries ASCII strings
constexpr std::uint8_t MajorText = 0x60;
constexpr std::uint8_t MajorList = 0x80;
constexpr std::uint8_t MajorTable = 0xA0;
constexpr std::uint8_t MajorTag = 0xC0;

constexpr std::uint8_t ReferenceBase = 0xE0;  // 0xE0 + distance below 20
// The short references end at 0xE0 + 19 = 0xF3, just below False, so a higher limit would make the
// two overlap.
constexpr std::uint8_t ShortReferenceLimit = 20;
constexpr std::uint8_t False = 0xF4;
constexpr std::uint8_t True = 0xF5;
constexpr std::uint8_t Null = 0xF6;
constexpr std::uint8_t LongReference = 0xF8;
constexpr std::uint8_t Half = 0xF9;
constexpr std::uint8_t Single = 0xFA;
constexpr std::uint8_t Double = 0xFB;
constexpr std::uint8_t Break = 0xFF;

constexpr std::uint8_t Indefinite = 31;

// Asked by the encoder and the decoder, so that both enter the same strings. For ASCII, the count
// of UTF-16 units equals the count of bytes.
bool TakesPartInRing(std::size_t units) { return units >= 2 && units <= 63; }
bool TakesPartInRing(const std::u16string& s) { return TakesPartInRing(s.size()); }

// Widens a 16-bit float of 1 sign, 5 exponent and 10 mantissa bits. 0x3C00 has exponent 15 and
// mantissa 0, hence 1024 * 2^-10 = 1. Exponent 0 has no implicit leading bit, so 0x0001 gives
// 2^-24.
float HalfToFloat(std::uint16_t half) {
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    double value;
    if (exponent == 0) value = std::ldexp(mantissa, -24);
    else if (exponent != 31) value = std::ldexp(mantissa + 1024, exponent - 25);
    else value = mantissa == 0 ? std::numeric_limits<double>::infinity() : std::numeric_limits<double>::quiet_NaN();
    return static_cast<float>((half & 0x8000) ? -value : value);
}

// Raw bytes of an indefinite-length string up to the next break byte, which is consumed.
std::span<const std::uint8_t> BytesToBreak(DecodeCursor& in) {
    // The first 0xFF ends the string, since that byte occurs in neither ASCII nor valid UTF-8.
    const auto rest = in.data().subspan(in.position());
    const auto end = std::find(rest.begin(), rest.end(), Break);
    if (end == rest.end()) in.fail("indefinite-length string without a break byte");
    auto bytes = in.take(static_cast<std::size_t>(end - rest.begin()));
    in.byte();
    return bytes;
}

} // namespace

// ---------------------------------------------------------------- encoding

std::vector<std::uint8_t> CBOR::Encode(const Value& o, bool stringReferences) {
    CBOR codec;
    codec.stringReferences = stringReferences;
    return codec.EncodeValue(o);
}

std::vector<std::uint8_t> CBOR::EncodeValue(const Value& o) {
    // Ring and path start empty, so no reference reaches back into an earlier message and an
    // encode that threw leaves no entries behind.
    strings.reset();
    path.clear();
    data.clear();
    data.reserve(FirstBufferSize);
    writeValue(o, 0);
    data.shrink_to_fit();
    // A member is not moved from implicitly; without std::move the buffer would be copied.
    return std::move(data);
}

// Picks the shortest form that holds the argument, most significant byte first. A list of 500
// items is above 0xFF and gives 0x99, then 0x01 0xF4.
void CBOR::writeHead(std::uint8_t major, std::uint64_t argument) {
    int bytes;
    if (argument <= 23) {
        data.push_back(static_cast<std::uint8_t>(major | argument));
        return;
    } else if (argument <= 0xFF) {
        data.push_back(major | 24);
        bytes = 1;
    } else if (argument <= 0xFFFF) {
        data.push_back(major | 25);
        bytes = 2;
    } else if (argument <= 0xFFFFFFFFu) {
        data.push_back(major | 26);
        bytes = 4;
    } else {
        data.push_back(major | 27);
        bytes = 8;
    }
    for (int i = bytes - 1; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(argument >> (8 * i)));
}

void CBOR::writeString(const std::u16string& s) {
    if (!IsAscii(s)) {
        std::vector<std::uint8_t> utf8;
        AppendUtf8(utf8, s);
        writeHead(MajorText, utf8.size());
        data.insert(data.end(), utf8.begin(), utf8.end());
        return;
    }
    const bool ring = stringReferences && TakesPartInRing(s);
    if (ring) {
        // Zero counts as not found, so usable distances start at 1: 5 becomes the single byte
        // 0xE5, 20 becomes 0xF8 0x14.
        if (const int distance = strings.find(s)) {
            if (distance < ShortReferenceLimit) {
                data.push_back(static_cast<std::uint8_t>(ReferenceBase + distance));
            } else {
                data.push_back(LongReference);
                data.push_back(static_cast<std::uint8_t>(distance));
            }
            return;
        }
    }
    writeHead(MajorBytes, s.size());
    for (char16_t unit : s) data.push_back(static_cast<std::uint8_t>(unit));
    // Entered only when written in full. A repeat has already returned with its reference and adds
    // no entry; the decoder likewise enters strings only where it reads their bytes.
    if (ring) strings.enter(s);
}

void CBOR::writeValue(const Value& v, int depth) {
    switch (v.kind()) {
    case Value::Kind::Int32: {
        const std::int32_t i = v.get<std::int32_t>();
        if (i >= 0) writeHead(MajorUnsigned, static_cast<std::uint64_t>(i));
        else writeHead(MajorNegative, static_cast<std::uint32_t>(~i));
        return;
    }
    case Value::Kind::String: writeString(v.string()); return;
    case Value::Kind::Bool: data.push_back(v.get<bool>() ? True : False); return;
    case Value::Kind::Float32:
    case Value::Kind::Float64: {
        // Both kinds go out in 32 bits, so a Float64 keeps only float precision and is read back
        // as a float.
        const float f = v.is<float>() ? v.get<float>() : static_cast<float>(v.get<double>());
        data.push_back(Single);
        const auto bits = std::bit_cast<std::uint32_t>(f);
        for (int i = 3; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
        return;
    }
    case Value::Kind::List: {
        const List& list = v.list();
        // Lives until the case ends, so the list stays on the path while its items are written,
        // and meeting it again inside itself raises an EncodeError.
        ContainerPath::Entry entry(path, &list, depth);
        writeHead(MajorList, list.size());
        for (const Value& item : list) writeValue(item, depth + 1);
        return;
    }
    case Value::Kind::Table: {
        const Table& table = v.table();
        ContainerPath::Entry entry(path, &table, depth);
        writeHead(MajorTable, table.size());
        // Keys pass through writeValue as well, so with stringReferences on, a repeated key can
        // shrink to a reference.
        for (const auto& [key, value] : table) {
            writeValue(key, depth + 1);
            writeValue(value, depth + 1);
        }
        return;
    }
    default:
        // Kinds the codec does not carry (null included) go as null.
        data.push_back(Null);
        return;
    }
}

// ---------------------------------------------------------------- decoding

Value CBOR::Decode(std::span<const std::uint8_t> data) { return CBOR().DecodeValue(data); }

// Reads a single value; bytes that follow it are not looked at.
Value CBOR::DecodeValue(std::span<const std::uint8_t> input) {
    received.reset();
    if (input.empty()) return Value();
    DecodeCursor in(input, 0, "CBOR");
    return readValue(in, 0);
}

Value CBOR::readSimple(DecodeCursor& in, std::uint8_t head) {
    if (head >= ReferenceBase && head < ReferenceBase + ShortReferenceLimit) return received.at(head - ReferenceBase);
    switch (head) {
    case False: return Value(false);
    case True: return Value(true);
    case LongReference:
        if (in.atEnd()) return Value();
        return received.at(in.byte());
    case Half: return Value(HalfToFloat(static_cast<std::uint16_t>(in.bigEndian(2))));
    case Single: return Value(std::bit_cast<float>(static_cast<std::uint32_t>(in.bigEndian(4))));
    case Double: return Value(std::bit_cast<double>(in.bigEndian(8)));
    // Null lands here, as does a simple value without a case of its own.
    default: return Value();
    }
}

// Only containers are checked against depth: 256 nested lists occupy depths 0 to 255, and a number
// in the innermost one is still read at 256.
Value CBOR::readValue(DecodeCursor& in, int depth) {
    const std::uint8_t head = in.byte();
    const std::uint8_t major = head & 0xE0;
    if (major == 0xE0) return readSimple(in, head);

    const std::uint8_t low5 = head & 0x1F;
    const bool indefinite = low5 == Indefinite;
    std::uint64_t argument = low5;
    if (low5 >= 24 && low5 <= 27) {
        // Low bits 24 to 27 select 1, 2, 4 or 8 bytes: 0x19 0x01 0xF4 has low bits 25, takes 2
        // bytes and yields 500.
        argument = in.bigEndian(1 << (low5 - 24));
        if (low5 == 27) argument &= 0xFFFFFFFFu;  // 8-byte arguments keep their low 32 bits
    } else if (low5 >= 28 && low5 <= 30) {
        in.fail("reserved argument " + std::to_string(low5));
    }
    if (indefinite && (major == MajorUnsigned || major == MajorNegative || major == MajorTag))
        in.fail("indefinite length on a value that has none");

    switch (major) {
    case MajorUnsigned: return Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(argument)));
    case MajorNegative: return Value(static_cast<std::int32_t>(~static_cast<std::uint32_t>(argument)));
    case MajorBytes:
    case MajorText: {
        std::span<const std::uint8_t> bytes;
        if (indefinite) {
            bytes = BytesToBreak(in);
        } else {
            in.checkCount(argument, 1, "string byte");
            bytes = in.take(static_cast<std::size_t>(argument));
        }
        if (major == MajorBytes) {
            if (!IsAscii(bytes)) in.fail("non-ASCII byte in an ASCII string");
            // Done whether or not the writer used references, since the message does not say;
            // without references the entries simply go unread.
            if (TakesPartInRing(bytes.size()))
                received.enter(bytes.data(), bytes.size(), DecodedStringRing::Form::Ascii);
            return Value(std::in_place_type<std::u16string>, bytes.begin(), bytes.end());
        }
        Value text(std::in_place_type<std::u16string>);
        if (!DecodeUtf8Units(bytes.data(), bytes.size(), *text.tryGet<std::u16string>()))
            in.fail("malformed UTF-8 in a string");
        return text;
    }
    case MajorList: {
        if (depth >= MaxNesting) in.fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        auto list = std::make_shared<List>();
        // peek leaves the break byte in place, so the loop ends before readValue could take it for
        // an item.
        if (indefinite) {
            while (in.peek() != Break) list->push_back(readValue(in, depth + 1));
            in.byte();
        } else {
            in.checkCount(argument, 1, "list");
            const DecodeCursor::Reservation room(in, argument);
            list->reserve(room.size);
            for (std::uint64_t i = 0; i < argument; ++i) list->push_back(readValue(in, depth + 1));
        }
        return Value(std::move(list));
    }
    case MajorTable: {
        if (depth >= MaxNesting) in.fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        auto table = std::make_shared<Table>();
        // Key and value are read in separate statements because C++ leaves the order of function
        // arguments open, and the ring needs the strings in stream order.
        auto readPair = [&] {
            Value key = readValue(in, depth + 1);
            if (!key.is<std::u16string>())
                in.fail(std::string("table key of kind ") + Value::KindName(key.kind()) + " is not a string");
            Value value = readValue(in, depth + 1);
            table->insertOrAssign(std::move(key), std::move(value));
        };
        if (indefinite) {
            while (in.peek() != Break) readPair();
            in.byte();
        } else {
            // A pair takes at least two bytes, one each for key and value, so 3 remaining bytes
            // cannot hold 2 pairs.
            in.checkCount(argument, 2, "table pair");
            const DecodeCursor::Reservation room(in, argument);
            table->reserve(room.size);
            for (std::uint64_t i = 0; i < argument; ++i) readPair();
        }
        return Value(std::move(table));
    }
    default:  // MajorTag: the tag reads as null; the tagged item follows as a value of its own
        return Value();
    }
}
