/*
 * Turns a Value tree into one byte message and back, in a single pass each way. Encoding recurses
 * through writeValue, which appends to the data buffer, while decoding recurses through readValue
 * over one DecodeCursor. The two sides must mirror each other: a string enters the encoder's ring
 * once it is written in full and the decoder's ring once it is read in full, so that back
 * references count the same distances. Each side resets its ring at the start of a message.
 */
#include "src/foundation/BOR.h"

#include <bit>
#include <cstring>

#include "src/foundation/CodecDates.h"
#include "src/foundation/DecodeCursor.h"
#include "src/foundation/Utf8Units.h"

namespace {

// A head byte holds one of these values in its top three bits and a five-bit argument below. The
// eighth pattern, 0xE0, is left to the single-byte codes, whose low bits pick a code instead of
// carrying an argument.
constexpr std::uint8_t MajorUnsigned = 0x00;
constexpr std::uint8_t MajorNegative = 0x20;
constexpr std::uint8_t MajorAscii = 0x40;
constexpr std::uint8_t MajorUtf8 = 0x60;
constexpr std::uint8_t MajorReference = 0x80;
constexpr std::uint8_t MajorList = 0xA0;
constexpr std::uint8_t MajorTable = 0xC0;

// These codes have their top three bits set, which is how readValue tells them from the major
// types. The packed array codes must stay one unbroken run from CodeBoolArray to CodeColor32Array,
// because readSingleByteCode recognises them by a range test.
constexpr std::uint8_t CodeDate = 0xE3;
constexpr std::uint8_t CodeVector2 = 0xE4;
constexpr std::uint8_t CodeVector3 = 0xE5;
constexpr std::uint8_t CodeVector4 = 0xE6;
constexpr std::uint8_t CodeColor32 = 0xE7;
constexpr std::uint8_t CodeBoolArray = 0xE8;
constexpr std::uint8_t CodeByteArray = 0xE9;
constexpr std::uint8_t CodeInt32Array = 0xEA;
constexpr std::uint8_t CodeFloatArray = 0xEB;
constexpr std::uint8_t CodeVector2Array = 0xEC;
constexpr std::uint8_t CodeVector3Array = 0xED;
constexpr std::uint8_t CodeVector4Array = 0xEE;
constexpr std::uint8_t CodeColor32Array = 0xEF;
constexpr std::uint8_t CodeNull = 0xF8;
constexpr std::uint8_t CodeFalse = 0xF9;
constexpr std::uint8_t CodeTrue = 0xFA;
constexpr std::uint8_t CodeFloat32 = 0xFE;
constexpr std::uint8_t CodeFloat64 = 0xFF;

constexpr std::size_t MaxArrayCount = 0x3FFFFF;  // the three-byte array count form's limit
// Limits in UTF-16 units for strings that enter the ring. Encoder and decoder apply the same ones;
// if one side entered a string the other skipped, later back references would name the wrong
// string.
constexpr std::size_t RingMin = 2;
constexpr std::size_t RingMax = 63;

bool TakesPartInRing(std::size_t units) { return units >= RingMin && units <= RingMax; }
bool TakesPartInRing(const std::u16string& s) { return TakesPartInRing(s.size()); }

// Reinterprets the four bytes instead of converting a number, so infinities and negative zero come
// through unchanged.
float ReadFloat(DecodeCursor& in) { return std::bit_cast<float>(static_cast<std::uint32_t>(in.littleEndian(4))); }

engine::Color32 ReadColor32(DecodeCursor& in) {
    auto b = in.take(4);
    return engine::Color32{b[0], b[1], b[2], b[3]};
}

// Element kind of a packed array code, Null for other codes.
Value::Kind PackedKind(std::uint8_t code) {
    switch (code) {
    case CodeBoolArray: return Value::Kind::Bool;
    case CodeByteArray: return Value::Kind::Byte;
    case CodeInt32Array: return Value::Kind::Int32;
    case CodeFloatArray: return Value::Kind::Float32;
    case CodeVector2Array: return Value::Kind::Vector2;
    case CodeVector3Array: return Value::Kind::Vector3;
    case CodeVector4Array: return Value::Kind::Vector4;
    case CodeColor32Array: return Value::Kind::Color32;
    default: return Value::Kind::Null;
    }
}

// The inverse of PackedKind. Zero means the kind has no packed form, and writeValue tests for it
// before calling writePackedArray.
std::uint8_t PackedCode(Value::Kind kind) {
    switch (kind) {
    case Value::Kind::Bool: return CodeBoolArray;
    case Value::Kind::Byte: return CodeByteArray;
    case Value::Kind::Int32: return CodeInt32Array;
    case Value::Kind::Float32: return CodeFloatArray;
    case Value::Kind::Vector2: return CodeVector2Array;
    case Value::Kind::Vector3: return CodeVector3Array;
    case Value::Kind::Vector4: return CodeVector4Array;
    case Value::Kind::Color32: return CodeColor32Array;
    default: return 0;
    }
}

// Least number of bytes one element takes, used to reject a count before room is reserved for it.
// Bool arrays put eight elements in a byte and so have no entry; readPackedArray checks them by
// whole bytes.
std::size_t PackedElementSize(std::uint8_t code) {
    switch (code) {
    case CodeByteArray: return 1;
    case CodeInt32Array: return 1;  // at least one head byte
    case CodeFloatArray: return 4;
    case CodeVector2Array: return 8;
    case CodeVector3Array: return 12;
    case CodeVector4Array: return 16;
    case CodeColor32Array: return 4;
    default: return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- encoding

std::vector<std::uint8_t> BOR::Encode(const Value& o) { return BOR().EncodeValue(o); }

std::vector<std::uint8_t> BOR::EncodeValue(const Value& o) {
    // References count back through this message's own strings. Entries left from an earlier
    // message would produce references to strings the peer has not received in this one.
    strings.reset();
    path.clear();
    data.clear();
    data.reserve(FirstBufferSize);
    data.push_back(0x00);
    writeValue(o, 0);
    data.shrink_to_fit();
    // data is a member, so returning it without the move would copy the whole message.
    return std::move(data);
}

void BOR::writeLittleEndian(std::uint64_t value, int bytes) {
    // Lowest byte first: 300 in two bytes goes out as 0x2C 0x01.
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void BOR::writeFloat(float f) { writeLittleEndian(std::bit_cast<std::uint32_t>(f), 4); }

// Picks the shortest form: arguments up to 27 sit in the head itself, and 28 to 31 announce 1, 2,
// 4 or 8 following bytes. A list of 5 items starts with 0xA5, a list of 40 with 0xBC 0x28.
void BOR::writeHead(std::uint8_t major, std::uint64_t argument) {
    if (argument <= 27) {
        data.push_back(static_cast<std::uint8_t>(major | argument));
    } else if (argument <= 0xFF) {
        data.push_back(major | 28);
        writeLittleEndian(argument, 1);
    } else if (argument <= 0xFFFF) {
        data.push_back(major | 29);
        writeLittleEndian(argument, 2);
    } else if (argument <= 0xFFFFFFFFu) {
        data.push_back(major | 30);
        writeLittleEndian(argument, 4);
    } else {
        data.push_back(major | 31);
        writeLittleEndian(argument, 8);
    }
}

void BOR::writeString(const std::u16string& s) {
    if (TakesPartInRing(s)) {
        // Zero means the string is not in the ring. A string sent as a reference is not entered a
        // second time, and the decoder likewise leaves its ring alone when it reads a reference.
        if (const int distance = strings.find(s)) {
            writeHead(MajorReference, static_cast<std::uint64_t>(distance));
            return;
        }
    }
    if (IsAscii(s)) {
        // For ASCII text the unit count is also the byte count, so the ordinary shortest head will
        // do, unlike in the branch below.
        writeHead(MajorAscii, s.size());
        for (char16_t unit : s) data.push_back(static_cast<std::uint8_t>(unit));
    } else {
        // The head's size is fixed from four times the length before the byte count is known, so the
        // head may be longer than its value needs; peers rely on these exact bytes.
        const std::uint64_t bound = 4 * static_cast<std::uint64_t>(s.size());
        const std::size_t bytes = Utf8PerUnitSize(s);
        if (bytes > 0xFFFFFFFFu) throw EncodeError("BOR: string of " + std::to_string(s.size()) + " units is too long");
        // A unit takes at most three bytes, so the byte count fits whichever form the bound
        // selects. Ten units with one two-byte character make 11 bytes, yet the bound of 40
        // selects the one-byte form: 0x7C 0x0B.
        if (bound <= 27) {
            data.push_back(static_cast<std::uint8_t>(MajorUtf8 | bytes));
        } else if (bound <= 0xFF) {
            data.push_back(MajorUtf8 | 28);
            writeLittleEndian(bytes, 1);
        } else if (bound <= 0xFFFF) {
            data.push_back(MajorUtf8 | 29);
            writeLittleEndian(bytes, 2);
        } else {
            data.push_back(MajorUtf8 | 30);
            writeLittleEndian(bytes, 4);
        }
        AppendUtf8PerUnit(data, s);
    }
    if (TakesPartInRing(s)) strings.enter(s);
}

// The top bits of the first byte give the length: below 0x80 it is the count itself, 0x80 starts a
// two-byte form and 0xC0 a three-byte form. Unlike other numbers here, the high byte comes first,
// so 300 (0x12C) becomes 0x81 0x2C.
void BOR::writeArrayCount(std::size_t count) {
    if (count > MaxArrayCount)
        throw EncodeError("BOR: packed array of " + std::to_string(count) + " elements exceeds the count limit " +
                          std::to_string(MaxArrayCount));
    if (count < 0x80) {
        data.push_back(static_cast<std::uint8_t>(count));
    } else if (count < 0x4000) {
        data.push_back(static_cast<std::uint8_t>(0x80 | (count >> 8)));
        data.push_back(static_cast<std::uint8_t>(count));
    } else {
        data.push_back(static_cast<std::uint8_t>(0xC0 | (count >> 16)));
        data.push_back(static_cast<std::uint8_t>(count >> 8));
        data.push_back(static_cast<std::uint8_t>(count));
    }
}

void BOR::writePackedArray(const Array& array) {
    const std::uint8_t code = PackedCode(array.elementType.kind);
    const auto& items = array.items;
    data.push_back(code);
    writeArrayCount(items.size());
    // Fetches an item as the C++ type of the array's element kind. Packed elements carry no kind
    // of their own, so an item of another kind would garble what follows; it raises an EncodeError
    // instead.
    auto element = [&]<class T>(const Value& item) -> const T& {
        if (auto* p = item.tryGet<T>()) return *p;
        throw EncodeError(std::string("BOR: array element of kind ") + Value::KindName(item.kind()) +
                          " in an array of " + Value::KindName(array.elementType.kind));
    };
    switch (code) {
    case CodeBoolArray: {
        // Eight flags to a byte, the first in the top bit: true, false, true gives 0xA0. Unused
        // low bits of the last byte stay zero, and a length divisible by eight adds no extra byte.
        std::uint8_t bits = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (element.operator()<bool>(items[i])) bits |= static_cast<std::uint8_t>(0x80 >> (i % 8));
            if (i % 8 == 7) {
                data.push_back(bits);
                bits = 0;
            }
        }
        if (items.size() % 8 != 0) data.push_back(bits);
        break;
    }
    case CodeByteArray:
        for (const Value& item : items) data.push_back(element.operator()<std::uint8_t>(item));
        break;
    case CodeInt32Array:
        for (const Value& item : items) {
            // Negative values go as their bitwise complement, so small magnitudes stay one byte:
            // -5 becomes 4 under MajorNegative, the byte 0x24. The lowest int32 becomes
            // 0x7FFFFFFF, so no element needs the eight-byte form, which the decoder refuses here.
            const std::int32_t v = element.operator()<std::int32_t>(item);
            if (v >= 0) writeHead(MajorUnsigned, static_cast<std::uint64_t>(v));
            else writeHead(MajorNegative, static_cast<std::uint32_t>(~v));
        }
        break;
    case CodeFloatArray:
        for (const Value& item : items) writeFloat(element.operator()<float>(item));
        break;
    case CodeVector2Array:
        for (const Value& item : items) {
            const auto& v = element.operator()<engine::Vector2>(item);
            writeFloat(v.x);
            writeFloat(v.y);
        }
        break;
    case CodeVector3Array:
        for (const Value& item : items) {
            const auto& v = element.operator()<engine::Vector3>(item);
            writeFloat(v.x);
            writeFloat(v.y);
            writeFloat(v.z);
        }
        break;
    case CodeVector4Array:
        for (const Value& item : items) {
            const auto& v = element.operator()<engine::Vector4>(item);
            writeFloat(v.x);
            writeFloat(v.y);
            writeFloat(v.z);
            writeFloat(v.w);
        }
        break;
    case CodeColor32Array:
        for (const Value& item : items) {
            const auto& c = element.operator()<engine::Color32>(item);
            data.insert(data.end(), {c.r, c.g, c.b, c.a});
        }
        break;
    default: break;
    }
}

// Appends one value and recurses into containers with depth + 1. An exception leaves a partly
// written buffer behind, which has to be thrown away.
void BOR::writeValue(const Value& v, int depth) {
    switch (v.kind()) {
    case Value::Kind::String: writeString(v.string()); return;
    case Value::Kind::Int32: {
        const std::int32_t i = v.get<std::int32_t>();
        if (i >= 0) writeHead(MajorUnsigned, static_cast<std::uint64_t>(i));
        else writeHead(MajorNegative, static_cast<std::uint32_t>(~i));
        return;
    }
    case Value::Kind::Bool: data.push_back(v.get<bool>() ? CodeTrue : CodeFalse); return;
    case Value::Kind::Float32:
        data.push_back(CodeFloat32);
        writeFloat(v.get<float>());
        return;
    case Value::Kind::Table: {
        const Table& table = v.table();
        // Keeps the table on the path while its entries are written, so that a table met again
        // inside itself, or one nested too deeply, is refused instead of recursed into without
        // end. The entry ends with this block.
        ContainerPath::Entry entry(path, &table, depth);
        // The count is in pairs, not in values.
        writeHead(MajorTable, table.size());
        for (const auto& [key, value] : table) {
            writeValue(key, depth + 1);
            writeValue(value, depth + 1);
        }
        return;
    }
    case Value::Kind::List: {
        const List& list = v.list();
        ContainerPath::Entry entry(path, &list, depth);
        writeHead(MajorList, list.size());
        for (const Value& item : list) writeValue(item, depth + 1);
        return;
    }
    case Value::Kind::Vector2: {
        const auto& p = v.get<engine::Vector2>();
        data.push_back(CodeVector2);
        writeFloat(p.x);
        writeFloat(p.y);
        return;
    }
    case Value::Kind::Vector3: {
        const auto& p = v.get<engine::Vector3>();
        data.push_back(CodeVector3);
        writeFloat(p.x);
        writeFloat(p.y);
        writeFloat(p.z);
        return;
    }
    case Value::Kind::Vector4: {
        const auto& p = v.get<engine::Vector4>();
        data.push_back(CodeVector4);
        writeFloat(p.x);
        writeFloat(p.y);
        writeFloat(p.z);
        writeFloat(p.w);
        return;
    }
    case Value::Kind::Color32: {
        const auto& c = v.get<engine::Color32>();
        data.insert(data.end(), {CodeColor32, c.r, c.g, c.b, c.a});
        return;
    }
    case Value::Kind::Float64:
        data.push_back(CodeFloat64);
        writeLittleEndian(std::bit_cast<std::uint64_t>(v.get<double>()), 8);
        return;
    case Value::Kind::DateTime:
        data.push_back(CodeDate);
        // The seconds go out as the bit pattern of a signed 32-bit number, so dates before 1980
        // are negative: -1 becomes four 0xFF bytes. The decoder casts back to int32 before
        // converting.
        writeLittleEndian(static_cast<std::uint32_t>(CodecDates::SecondsSince1980(v.get<DateTime>())), 4);
        return;
    case Value::Kind::Array: {
        const Array& array = v.array();
        if (array.rank() == 1 && array.elementType.kind == Value::Kind::String) {
            // String arrays go as lists of strings and are read back as lists, so they nest like lists.
            ContainerPath::Entry entry(path, &array, depth);
            writeHead(MajorList, array.items.size());
            for (const Value& item : array.items) {
                // Elements keep their own heads in this form, which is what lets a null stand
                // among the strings.
                if (item.isNull()) data.push_back(CodeNull);
                else if (item.is<std::u16string>()) writeString(item.string());
                else throw EncodeError(std::string("BOR: array element of kind ") + Value::KindName(item.kind()) +
                                       " in an array of strings");
            }
        } else if (array.rank() == 1 && PackedCode(array.elementType.kind) != 0) {
            writePackedArray(array);
        } else {
            // Arrays of several dimensions, and arrays whose elements have no packed code, are
            // sent as a single null.
            data.push_back(CodeNull);
        }
        return;
    }
    default:
        // Kinds the encoding does not carry go as null; the peer sees null.
        data.push_back(CodeNull);
        return;
    }
}

// ---------------------------------------------------------------- decoding

Value BOR::Decode(std::span<const std::uint8_t> data) { return BOR().DecodeValue(data); }

Value BOR::DecodeValue(std::span<const std::uint8_t> input) {
    received.reset();
    if (input.empty()) return Value();
    // Starts at offset 1, past the leading byte that EncodeValue puts in front of the value.
    DecodeCursor in(input, 1, "BOR");
    return readValue(in, 0);
}

// Values 28 to 31 select a following number of 1, 2, 4 or 8 bytes. A form longer than needed is
// accepted, which the UTF-8 heads from writeString depend on.
std::uint64_t BOR::readArgument(DecodeCursor& in, std::uint8_t low5) {
    switch (low5) {
    case 28: return in.littleEndian(1);
    case 29: return in.littleEndian(2);
    case 30: return in.littleEndian(4);
    case 31: return in.littleEndian(8);
    default: return low5;
    }
}

// Reads back the forms of writeArrayCount. In the two longer ones the first byte's low six bits
// are the highest part of the count: 0x81 0x2C gives 1 * 256 + 44 = 300.
std::size_t BOR::readArrayCount(DecodeCursor& in) {
    const std::uint8_t first = in.byte();
    if (first < 0x80) return first;
    if (first < 0xC0) return (static_cast<std::size_t>(first & 0x3F) << 8) | in.byte();
    return (static_cast<std::size_t>(first & 0x3F) << 16) | static_cast<std::size_t>(in.bigEndian(2));
}

Value BOR::readValue(DecodeCursor& in, int depth) {
    const std::uint8_t head = in.byte();
    const std::uint8_t major = head & 0xE0;
    // Must come before the argument is read: here the low five bits belong to the code, and taking
    // 28 to 31 for a length form would swallow payload bytes.
    if (major == 0xE0) return readSingleByteCode(in, head);
    const std::uint8_t low5 = head & 0x1F;
    const std::uint64_t argument = low5 < 28 ? low5 : readArgument(in, low5);  // most arguments sit in the head
    switch (major) {
    case MajorUnsigned: return Value(static_cast<std::int32_t>(static_cast<std::uint32_t>(argument)));
    // Undoes the complement: 0x24 carries 4, and ~4 is -5.
    case MajorNegative: return Value(static_cast<std::int32_t>(~static_cast<std::uint32_t>(argument)));
    case MajorAscii:
    case MajorUtf8: {
        // The length is held against the bytes left before it is narrowed to size_t and used to
        // take anything.
        in.checkCount(argument, 1, "string byte");
        auto bytes = in.take(static_cast<std::size_t>(argument));
        if (major == MajorAscii) {
            if (!IsAscii(bytes)) in.fail("non-ASCII byte in an ASCII string");
            if (TakesPartInRing(bytes.size()))
                received.enter(bytes.data(), bytes.size(), DecodedStringRing::Form::Ascii);
            return Value(std::in_place_type<std::u16string>, bytes.begin(), bytes.end());
        }
        Value text(std::in_place_type<std::u16string>);
        std::u16string& s = *text.tryGet<std::u16string>();
        if (!DecodeUtf8Units(bytes.data(), bytes.size(), s)) in.fail("malformed UTF-8 in a string");
        // Tested after decoding, because the limits count UTF-16 units: 40 two-byte characters
        // fill 80 bytes but are 40 units and do enter. The ring is given the raw bytes together
        // with their form.
        if (TakesPartInRing(s)) received.enter(bytes.data(), bytes.size(), DecodedStringRing::Form::Utf8);
        return text;
    }
    case MajorReference: return received.at(static_cast<int>(argument & 0xFF));
    case MajorList: {
        // depth is the number of containers already open, so depths 0 to 255 pass and the next
        // level fails before it recurses.
        if (depth >= MaxNesting) in.fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        // Each element takes at least its head byte, so a count above the bytes left is damage and
        // fails before room is reserved.
        in.checkCount(argument, 1, "list");
        auto list = std::make_shared<List>();
        const DecodeCursor::Reservation room(in, argument);
        list->reserve(room.size);
        for (std::uint64_t i = 0; i < argument; ++i) list->push_back(readValue(in, depth + 1));
        return Value(std::move(list));
    }
    default: {  // MajorTable
        if (depth >= MaxNesting) in.fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        // A pair needs at least one byte for its key and one for its value.
        in.checkCount(argument, 2, "table pair");
        const DecodeCursor::Reservation room(in, argument);
        auto table = std::make_shared<Table>(room.size);
        for (std::uint64_t i = 0; i < argument; ++i) {
            // Two statements fix the order, key first; as two arguments of one call they could be
            // read in either order. When a key repeats, the later pair replaces the earlier value.
            Value key = readValue(in, depth + 1);
            Value value = readValue(in, depth + 1);
            table->insertOrAssign(std::move(key), std::move(value));
        }
        return Value(std::move(table));
    }
    }
}

Value BOR::readSingleByteCode(DecodeCursor& in, std::uint8_t code) {
    switch (code) {
    case CodeDate: return Value(CodecDates::LocalFromSecondsSince1980(static_cast<std::int32_t>(in.littleEndian(4))));
    case CodeVector2: {
        const float x = ReadFloat(in);
        return Value(engine::Vector2{x, ReadFloat(in)});
    }
    case CodeVector3: {
        const float x = ReadFloat(in);
        const float y = ReadFloat(in);
        return Value(engine::Vector3{x, y, ReadFloat(in)});
    }
    case CodeVector4: {
        engine::Vector4 p;
        p.x = ReadFloat(in);
        p.y = ReadFloat(in);
        p.z = ReadFloat(in);
        p.w = ReadFloat(in);
        return Value(p);
    }
    case CodeColor32: return Value(ReadColor32(in));
    case CodeNull: return Value();
    case CodeFalse: return Value(false);
    case CodeTrue: return Value(true);
    case CodeFloat32: return Value(ReadFloat(in));
    case CodeFloat64: return Value(std::bit_cast<double>(in.littleEndian(8)));
    default:
        if (code >= CodeBoolArray && code <= CodeColor32Array) return readPackedArray(in, code);
        return Value();  // unassigned codes read as null
    }
}

Value BOR::readPackedArray(DecodeCursor& in, std::uint8_t code) {
    const std::size_t count = readArrayCount(in);
    // Bools are checked by whole bytes: 10 flags need (10 + 7) / 8 = 2. Other kinds are checked by
    // element size, so 100 Vector3 elements need 1200 bytes.
    if (code == CodeBoolArray) in.checkCount((count + 7) / 8, 1, "bool array byte");
    else in.checkCount(count, PackedElementSize(code), "array element");
    std::vector<Value> items;
    const DecodeCursor::Reservation room(in, count);
    items.reserve(room.size);
    switch (code) {
    case CodeBoolArray: {
        auto bytes = in.take((count + 7) / 8);
        // Element i sits in byte i / 8 under the mask 0x80 >> (i % 8); element 10 is in byte 1
        // under 0x20.
        for (std::size_t i = 0; i < count; ++i) items.emplace_back((bytes[i / 8] & (0x80 >> (i % 8))) != 0);
        break;
    }
    case CodeByteArray:
        for (std::uint8_t b : in.take(count)) items.emplace_back(b);
        break;
    case CodeInt32Array:
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t head = in.byte();
            const std::uint8_t major = head & 0xE0;
            const std::uint8_t low5 = head & 0x1F;
            // Elements are bare integer heads. The eight-byte form, 31, is refused along with the
            // other major types, because an int32 cannot need it.
            if ((major != MajorUnsigned && major != MajorNegative) || low5 == 31)
                in.fail("int32 array element is not an integer head");
            const auto argument = static_cast<std::uint32_t>(readArgument(in, low5));
            items.emplace_back(static_cast<std::int32_t>(major == MajorUnsigned ? argument : ~argument));
        }
        break;
    case CodeFloatArray:
        for (std::size_t i = 0; i < count; ++i) items.emplace_back(ReadFloat(in));
        break;
    case CodeVector2Array:
        for (std::size_t i = 0; i < count; ++i) {
            const float x = ReadFloat(in);
            items.emplace_back(engine::Vector2{x, ReadFloat(in)});
        }
        break;
    case CodeVector3Array:
        for (std::size_t i = 0; i < count; ++i) {
            const float x = ReadFloat(in);
            const float y = ReadFloat(in);
            items.emplace_back(engine::Vector3{x, y, ReadFloat(in)});
        }
        break;
    case CodeVector4Array:
        for (std::size_t i = 0; i < count; ++i) {
            engine::Vector4 p;
            p.x = ReadFloat(in);
            p.y = ReadFloat(in);
            p.z = ReadFloat(in);
            p.w = ReadFloat(in);
            items.emplace_back(p);
        }
        break;
    default:  // CodeColor32Array
        for (std::size_t i = 0; i < count; ++i) items.emplace_back(ReadColor32(in));
        break;
    }
    // The element type comes from the code and not from the items, so an empty array keeps it.
    return Value(Array::Make(TypeDesc::Of(PackedKind(code)), std::move(items)));
}
