/*
 * Converts Value trees to binary property list bytes and back. Encoding runs in the constructor
 * that takes a Value and goes over the tree twice: countObjects refuses what cannot be written and
 * fixes the reference width, then writeObject appends the objects and records where they start,
 * and the offset table and trailer follow. Decoding starts from the trailer, loads the offset
 * table, and parses objects on demand by number through marker, countOf and readReferences. Both
 * directions share `offsets`, `refSize` and `rootObjectOffset`, so one instance serves one
 * direction. GetValue builds whole subtrees, while GetDict and GetArray return object numbers for
 * further reads.
 */
#include "src/foundation/Plist.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "src/foundation/CodecDates.h"
#include "src/foundation/DecodeCursor.h"
#include "src/foundation/Utf8Units.h"

namespace {

// Six zero bytes, the offset width, the reference width and three 8-byte integers (object count,
// root number, table start): 6 + 1 + 1 + 24 = 32.
constexpr std::size_t TrailerSize = 32;
constexpr std::size_t CachedStringLimit = 256;  // strings shorter than this are shared by object number
constexpr std::uint8_t Header[] = {'b', 'p', 'l', 'i', 's', 't', '0', '0'};

// High nibble of an object's first byte. The low nibble holds a count, a size exponent or the
// simple value itself: 0x53 starts an ASCII string of 3 units, 0x11 an integer of 2^1 = 2 bytes.
constexpr std::uint8_t TypeSimple = 0x00;
constexpr std::uint8_t TypeInt = 0x10;
constexpr std::uint8_t TypeReal = 0x20;
constexpr std::uint8_t TypeDate = 0x30;
constexpr std::uint8_t TypeData = 0x40;
constexpr std::uint8_t TypeAscii = 0x50;
constexpr std::uint8_t TypeUtf16 = 0x60;
constexpr std::uint8_t TypeList = 0xA0;
constexpr std::uint8_t TypeTable = 0xD0;

// Complete marker bytes, not just high nibbles: the low nibble 3 means 2^3 = 8 bytes of payload.
constexpr std::uint8_t MarkerDate = 0x33;
constexpr std::uint8_t MarkerReal64 = 0x23;
constexpr std::uint8_t LongCount = 0x0F;

// A blob is stored as a flat run of bytes and is read back as a one-dimensional array, so arrays
// of higher rank do not qualify and countObjects refuses them, as it does a null array pointer.
bool IsByteArray(const Value& v) {
    auto* array = v.tryGet<ArrayPtr>();
    return array && *array && (*array)->rank() == 1 && (*array)->elementType.kind == Value::Kind::Byte;
}

} // namespace

// ---------------------------------------------------------------- encoding

std::vector<std::uint8_t> Plist::Encode(const Value& o) { return Plist(o).data; }

Plist::Plist(const Value& o) {
    ContainerPath path("Plist", MaxNesting);
    countObjects(o, 0, path);  // counts into `offset`, which then numbers the objects written
    const auto objectCount = static_cast<std::size_t>(offset);
    offset = 0;
    // refSize holds the width minus one, so 0 means one-byte references. The count is an upper
    // bound, since repeated short strings and skipped nulls are counted here but not written
    // again; the width can turn out larger than needed but not too small.
    if (objectCount < 256) refSize = 0;
    else if (objectCount < 65536) refSize = 1;
    else if (objectCount < (1u << 24)) refSize = 2;
    else throw EncodeError("Plist: " + std::to_string(objectCount) + " objects exceed three-byte references");

    // A capacity estimate only. A wrong guess costs a reallocation or some slack, which
    // shrink_to_fit asks to release at the end.
    data.reserve(stringsSize + 6 * objectCount + 64);
    data.insert(data.end(), std::begin(Header), std::end(Header));
    // Children are written before their container, so the root gets the last number. For the list
    // [7, "a"], 7 is object 0 at byte 8 (10 07), "a" is object 1 at byte 10 (51 61), and the list
    // is object 2 at byte 12 (A2 00 01). The table then starts at byte 15 and holds 08 0A 0C.
    rootObjectOffset = writeObject(o);

    const std::uint64_t tableStart = data.size();
    // Objects start before the table does, so a width that can hold tableStart can hold every
    // entry.
    const int offsetSize = tableStart < 256 ? 1 : tableStart <= 0xFFFF ? 2 : tableStart <= 0xFFFFFF ? 3 : 4;
    // Must come before the loop: the width stops at 4 bytes, and writeBigEndian would silently
    // drop the higher bits of larger offsets.
    if (tableStart > 0xFFFFFFFFu) throw EncodeError("Plist: body beyond 4 GB");
    for (std::uint64_t objectOffset : offsets) writeBigEndian(objectOffset, offsetSize);

    data.insert(data.end(), 6, 0);
    data.push_back(static_cast<std::uint8_t>(offsetSize));
    data.push_back(static_cast<std::uint8_t>(refSize + 1));
    // `offset` has been advanced by beginObject and is now the number of objects really written,
    // which can be lower than objectCount.
    writeBigEndian(static_cast<std::uint64_t>(offset), 8);
    writeBigEndian(static_cast<std::uint64_t>(rootObjectOffset), 8);
    writeBigEndian(tableStart, 8);
    data.shrink_to_fit();
}

// First pass: one object per value and per table key, the string bytes, and the checks that
// must fail before anything is written.
void Plist::countObjects(const Value& v, int depth, ContainerPath& path) {
    ++offset;
    switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Bool:
    case Value::Kind::Int32:
    case Value::Kind::Float32:
    case Value::Kind::Float64:
    case Value::Kind::DateTime:
        return;
    case Value::Kind::String:
        ++stringCount;
        stringsSize += 2 * v.string().size() + 5;
        return;
    case Value::Kind::Array:
        // Only the declared element type is looked at here. The elements themselves are checked
        // while the blob is written.
        if (IsByteArray(v)) {
            stringsSize += v.array().items.size() + 5;
            return;
        }
        break;
    case Value::Kind::List:
    case Value::Kind::Table: {
        // The address identifies the container on the path from the root, and `entry` stays in
        // scope while the children are visited. writeObject has no check of its own against cycles
        // or deep nesting and relies on this pass having run.
        const void* container = v.is<ListPtr>() ? static_cast<const void*>(&v.list()) : &v.table();
        ContainerPath::Entry entry(path, container, depth);
        if (v.is<ListPtr>()) {
            for (const Value& item : v.list()) countObjects(item, depth + 1, path);
        } else {
            for (const auto& [key, value] : v.table()) {
                // writeObject calls key.string() without testing the kind, so this check has to
                // come first.
                if (!key.is<std::u16string>())
                    throw EncodeError(std::string("Plist: table key of kind ") + Value::KindName(key.kind()) +
                                      " is not a string");
                countObjects(key, depth + 1, path);
                countObjects(value, depth + 1, path);
            }
        }
        return;
    }
    default: break;
    }
    throw EncodeError(std::string("Not found type for: ") + Value::KindName(v.kind()));
}

// Writes the low `bytes` bytes, highest first, and drops anything above them: 1000 in two bytes
// gives 03 E8. Callers must pick a width that fits.
void Plist::writeBigEndian(std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Plist::writeReference(std::int32_t objectNumber) { writeBigEndian(static_cast<std::uint32_t>(objectNumber), refSize + 1); }

// Call it directly before the marker byte is appended and after the children are written, because
// it records the current end of `data` as the object's start.
std::int32_t Plist::beginObject() {
    offsets.push_back(data.size());
    return offset++;
}

void Plist::writeInt(std::int32_t value) {
    // The unsigned view sends negative numbers to the four-byte form: -1 becomes 12 FF FF FF FF,
    // which readObject turns back into -1. 200 becomes 10 C8 and 1000 becomes 11 03 E8.
    const auto u = static_cast<std::uint32_t>(value);
    if (u < 256) {
        data.push_back(TypeInt | 0);
        writeBigEndian(u, 1);
    } else if (u <= 0xFFFF) {
        data.push_back(TypeInt | 1);
        writeBigEndian(u, 2);
    } else {
        data.push_back(TypeInt | 2);
        writeBigEndian(u, 4);
    }
}

void Plist::writeIntObject(std::uint8_t markerBase, std::size_t count) {
    // Nibble 15 announces the long form, so 14 is the largest count that fits in the marker. An
    // ASCII string of 300 units starts 5F 11 01 2C: the marker, then an integer 300. That integer
    // sits inline, without an object number or an entry in the offset table.
    if (count < LongCount) {
        data.push_back(static_cast<std::uint8_t>(markerBase | count));
        return;
    }
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EncodeError("Plist: count " + std::to_string(count) + " exceeds the int32 count object");
    data.push_back(markerBase | LongCount);
    writeInt(static_cast<std::int32_t>(count));
}

std::int32_t Plist::writeString(const std::u16string& s) {
    const bool shared = s.size() < CachedStringLimit;
    // The limit matters to the decoder's payload budget, which allows 256 units per input byte. A
    // reference takes at least one byte, so reusing strings of up to 255 units stays within it;
    // sharing longer ones could make valid output fail to decode.
    if (shared) {
        auto found = usedStrings.find(s);
        if (found != usedStrings.end()) return found->second;
    }
    const std::int32_t number = beginObject();
    if (IsAscii(s)) {
        writeIntObject(TypeAscii, s.size());
        for (char16_t unit : s) data.push_back(static_cast<std::uint8_t>(unit));
    } else {
        // The count is in UTF-16 units, not bytes or characters, so a surrogate pair counts as
        // two.
        writeIntObject(TypeUtf16, s.size());
        for (char16_t unit : s) writeBigEndian(unit, 2);
    }
    if (shared) usedStrings.emplace(s, number);
    return number;
}

std::int32_t Plist::writeObject(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::String: return writeString(v.string());
    case Value::Kind::List: {
        // Children go first because their numbers are needed for the references, and because this
        // object's bytes must be contiguous. Null items are dropped, so the count is taken from
        // `children`, not from the source list.
        std::vector<std::int32_t> children;
        for (const Value& item : v.list())
            if (!item.isNull()) children.push_back(writeObject(item));
        const std::int32_t number = beginObject();
        writeIntObject(TypeList, children.size());
        for (std::int32_t child : children) writeReference(child);
        return number;
    }
    case Value::Kind::Table: {
        // Keys and values are collected in parallel, since the format stores all key references
        // before the value references. Skipping a null value also skips its key, which keeps the
        // two lists aligned.
        std::vector<std::int32_t> keys, values;
        for (const auto& [key, value] : v.table()) {
            if (value.isNull()) continue;
            keys.push_back(writeString(key.string()));
            values.push_back(writeObject(value));
        }
        const std::int32_t number = beginObject();
        writeIntObject(TypeTable, keys.size());
        for (std::int32_t key : keys) writeReference(key);
        for (std::int32_t value : values) writeReference(value);
        return number;
    }
    default: break;
    }
    const std::int32_t number = beginObject();
    switch (v.kind()) {
    case Value::Kind::Null: data.push_back(0x00); break;
    case Value::Kind::Bool: data.push_back(v.get<bool>() ? 0x09 : 0x08); break;
    case Value::Kind::Int32: writeInt(v.get<std::int32_t>()); break;
    case Value::Kind::Float32:
    case Value::Kind::Float64: {
        // A Float32 is widened to eight bytes, so it comes back from decoding as a Float64.
        const double d = v.is<float>() ? static_cast<double>(v.get<float>()) : v.get<double>();
        data.push_back(MarkerReal64);
        writeBigEndian(std::bit_cast<std::uint64_t>(d), 8);
        break;
    }
    case Value::Kind::DateTime: {
        const std::int64_t ticks = v.get<DateTime>().ToUniversalTime().ticks - CodecDates::Epoch2001Ticks;
        // Division truncates toward zero, so 1.5 seconds before 2001 gives -1 with a negative
        // remainder and is corrected to -2. An exact -2 seconds leaves no remainder and stays.
        // Fractions of a second are lost.
        std::int64_t seconds = ticks / DateTime::TicksPerSecond;
        if (ticks % DateTime::TicksPerSecond < 0) --seconds;  // rounded down, also before 2001
        data.push_back(MarkerDate);
        writeBigEndian(std::bit_cast<std::uint64_t>(static_cast<double>(seconds)), 8);
        break;
    }
    default: {  // byte blob; other kinds were refused by the first pass
        const auto& items = v.array().items;
        writeIntObject(TypeData, items.size());
        for (const Value& item : items) {
            if (!item.is<std::uint8_t>())
                throw EncodeError(std::string("Plist: element of kind ") + Value::KindName(item.kind()) +
                                  " in a byte array");
            data.push_back(item.get<std::uint8_t>());
        }
        break;
    }
    }
    return number;
}

// ---------------------------------------------------------------- decoding

Value Plist::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= TrailerSize) return Value();
    return Plist(bytes).Decode();
}

Plist::Plist(std::span<const std::uint8_t> bytes) : input(bytes) {
    // Leaves `offsets` empty, which makes Decode return null and makes reads by object number fail
    // in checkObjectNumber.
    if (bytes.size() <= TrailerSize) return;
    bodySize = bytes.size() - TrailerSize;
    // Skips the first six trailer bytes, whose content is not looked at.
    DecodeCursor trailer(bytes, bodySize + 6, "Plist");
    const int offsetSize = trailer.byte();
    const int referenceSize = trailer.byte();
    const std::uint64_t objectCount = trailer.bigEndian(8);
    const std::uint64_t root = trailer.bigEndian(8);
    const std::uint64_t tableStart = trailer.bigEndian(8);
    if (offsetSize < 1 || offsetSize > 8) fail("offset width " + std::to_string(offsetSize) + " in the trailer");
    if (referenceSize < 1 || referenceSize > 4) fail("reference width " + std::to_string(referenceSize) + " in the trailer");
    // Testing tableStart first keeps the subtraction from wrapping, and dividing avoids an
    // overflow in count times width. With a body of 100 bytes, a table at 90 and a width of 2, at
    // most 5 objects pass. This also bounds the reserve below by the input size.
    if (objectCount == 0 || tableStart > bodySize || objectCount > (bodySize - tableStart) / offsetSize)
        fail("offset table of " + std::to_string(objectCount) + " entries does not fit before the trailer");
    if (root >= objectCount) fail("root object " + std::to_string(root) + " out of " + std::to_string(objectCount));
    refSize = referenceSize - 1;
    // An object number, that is an index into `offsets`, and not a byte position.
    rootObjectOffset = static_cast<std::int32_t>(root);
    offset = static_cast<std::int32_t>(objectCount);
    DecodeCursor table(bytes.first(bodySize), static_cast<std::size_t>(tableStart), "Plist");
    offsets.reserve(static_cast<std::size_t>(objectCount));
    // The entries are stored unchecked. marker tests an offset when its object is read, so a bad
    // entry for an unused object does no harm to other reads.
    for (std::uint64_t i = 0; i < objectCount; ++i) offsets.push_back(table.bigEndian(offsetSize));
}

void Plist::fail(const std::string& what) const { throw DecodeError("Plist: " + what); }

Value Plist::Decode() {
    if (offsets.empty()) return Value();
    return GetValue(rootObjectOffset);
}

// Applied by GetDict and GetArray only; the other reads reject a negative number in
// checkObjectNumber.
std::int32_t Plist::rootOr(std::int32_t objectNumber) const { return objectNumber < 0 ? rootObjectOffset : objectNumber; }

void Plist::checkObjectNumber(std::int32_t objectNumber) const {
    if (objectNumber < 0 || static_cast<std::size_t>(objectNumber) >= offsets.size())
        fail("reference to object " + std::to_string(objectNumber) + " of " + std::to_string(offsets.size()));
}

Plist::Marker Plist::marker(std::int32_t objectNumber) const {
    checkObjectNumber(objectNumber);
    const std::uint64_t at = offsets[static_cast<std::size_t>(objectNumber)];
    // An instance built by encoding has a bodySize of 0, so reads on it end here.
    if (at >= bodySize) fail("object " + std::to_string(objectNumber) + " starts outside the body");
    const std::uint8_t byte = input[static_cast<std::size_t>(at)];
    return Marker{static_cast<std::uint8_t>(byte & 0xF0), static_cast<std::uint8_t>(byte & 0x0F),
                  static_cast<std::size_t>(at) + 1};
}

std::size_t Plist::countOf(DecodeCursor& in, std::uint8_t low) const {
    // `in` must stand just after the marker byte. It is left at the first payload byte, past the
    // inline integer if there is one.
    if (low != LongCount) return low;
    const std::uint8_t intMarker = in.byte();
    if ((intMarker & 0xF0) != TypeInt || (intMarker & 0x0F) > 3) in.fail("count is not an integer object");
    // The low nibble is an exponent: 0x11 means 1 << 1 = 2 bytes. The check above caps it at 3,
    // which is 8 bytes.
    const std::uint64_t count = in.bigEndian(1 << (intMarker & 0x0F));
    if (count > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) in.fail("negative count");
    return static_cast<std::size_t>(count);
}

std::int32_t Plist::referenceAt(DecodeCursor& in) const {
    const std::uint64_t number = in.bigEndian(refSize + 1);
    if (number >= offsets.size())
        in.fail("reference to object " + std::to_string(number) + " of " + std::to_string(offsets.size()));
    return static_cast<std::int32_t>(number);
}

std::vector<std::int32_t> Plist::readReferences(DecodeCursor& in, std::size_t count) const {
    // The count comes from the input and can claim up to 2^31 - 1 entries, so it is checked before
    // memory is reserved for it.
    in.checkCount(count, static_cast<std::uint64_t>(refSize + 1), "reference");
    std::vector<std::int32_t> numbers;
    numbers.reserve(count);
    for (std::size_t i = 0; i < count; ++i) numbers.push_back(referenceAt(in));
    return numbers;
}

std::u16string Plist::readString(const Marker& m, std::int32_t objectNumber) {
    // The caller must already know that the object is a string, since a type other than ASCII is
    // read as UTF-16 below. The cache is keyed by object number and spares repeated table keys a
    // second parse.
    if (auto cached = strings.find(objectNumber); cached != strings.end()) return cached->second;
    DecodeCursor in(input.first(bodySize), m.position, "Plist");
    const std::size_t count = countOf(in, m.low);
    in.checkCount(count, m.type == TypeAscii ? 1 : 2, "string unit");
    std::u16string s;
    s.reserve(count);
    if (m.type == TypeAscii) {
        for (std::uint8_t b : in.take(count)) {
            if (b >= 0x80) in.fail("non-ASCII byte in an ASCII string");
            s.push_back(b);
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) s.push_back(static_cast<char16_t>(in.bigEndian(2)));
    }
    if (s.size() < CachedStringLimit) strings.emplace(objectNumber, s);
    return s;
}

Value Plist::GetValue(std::int32_t objectNumber) {
    // A decode may produce at most one value per input byte (every value but the root is reached through
    // a reference of at least one byte) and 256 string units or blob bytes per input byte (shared strings
    // are shorter than 256); crafted references that reuse containers cannot expand past that.
    nodeBudget = input.size() + 1;
    // Both budgets are members shared by the whole recursion and start afresh with each GetValue
    // call.
    payloadBudget = 256 * static_cast<std::uint64_t>(input.size()) + 1024;
    return readObject(objectNumber, 0);
}

Value Plist::readObject(std::int32_t objectNumber, int depth) {
    const Marker m = marker(objectNumber);
    // Containers are not cached, so one referenced twice is built twice and charged twice. In
    // short inputs this also ends a reference cycle before the nesting limit does.
    if (nodeBudget == 0) fail("object references expand beyond the size of the data");
    --nodeBudget;
    DecodeCursor in(input.first(bodySize), m.position, "Plist");
    auto spend = [&](std::uint64_t units) {
        // Compared before subtracting, because the budget is unsigned and would wrap around to a
        // huge value.
        if (units > payloadBudget) fail("object references expand beyond the size of the data");
        payloadBudget -= units;
    };
    switch (m.type) {
    case TypeSimple:
        if (m.low == 0) return Value();
        // Low nibbles other than 0 and 9 all read as false.
        return Value(m.low == 0x09);
    case TypeInt: {
        const std::size_t bytes = std::size_t{1} << m.low;
        auto raw = in.take(bytes);
        std::uint32_t low32 = 0;  // longer integers keep their low 32 bits
        // For an eight-byte integer the loop starts at index 4, so 00 00 00 01 00 00 00 05 gives
        // 5. Two bytes 03 E8 give 3, then 3 * 256 + 232 = 1000.
        for (std::size_t i = bytes > 4 ? bytes - 4 : 0; i < bytes; ++i) low32 = (low32 << 8) | raw[i];
        return Value(static_cast<std::int32_t>(low32));
    }
    case TypeReal:
        if (m.low == 2) return Value(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(in.bigEndian(4)))));
        return Value(std::bit_cast<double>(in.bigEndian(8)));
    case TypeDate: {
        if ((TypeDate | m.low) != MarkerDate) return Value();
        const double seconds = std::bit_cast<double>(in.bigEndian(8));
        // Two days of margin keep the local-time conversion inside the date-time range.
        constexpr double margin = 2.0 * 86400 * DateTime::TicksPerSecond;
        const double ticksFromEpoch = seconds * DateTime::TicksPerSecond;
        // Written as a negated range so that NaN, for which both comparisons are false, is
        // rejected too. The cast to int64 below is defined only for values in range.
        if (!(ticksFromEpoch > margin - CodecDates::Epoch2001Ticks &&
              ticksFromEpoch < static_cast<double>(DateTime::MaxTicks - CodecDates::Epoch2001Ticks) - margin))
            in.fail("date outside the date-time range");
        const auto ticks = CodecDates::Epoch2001Ticks + static_cast<std::int64_t>(ticksFromEpoch);
        return Value(DateTime(ticks, DateTimeKind::Utc).ToLocalTime());
    }
    case TypeData: {
        const std::size_t count = countOf(in, m.low);
        in.checkCount(count, 1, "data byte");
        // Charged before the allocation, since each input byte grows into a whole Value.
        spend(count);
        std::vector<Value> items;
        items.reserve(count);
        for (std::uint8_t b : in.take(count)) items.emplace_back(b);
        return Value(Array::Make(TypeDesc::Of(Value::Kind::Byte), std::move(items)));
    }
    case TypeAscii:
    case TypeUtf16: {
        std::u16string s = readString(m, objectNumber);
        spend(s.size());
        return Value(std::move(s));
    }
    case TypeList: {
        // The root has depth 0, so containers at depths 0 to 255 are accepted and scalars may sit
        // one level deeper. A list that contains itself cannot recurse past this point.
        if (depth >= MaxNesting) fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        // countOf moves the same cursor past the count before readReferences starts reading, so
        // the references are taken from the right place.
        const auto children = readReferences(in, countOf(in, m.low));
        auto list = std::make_shared<List>();
        list->reserve(children.size());
        for (std::int32_t child : children) list->push_back(readObject(child, depth + 1));
        return Value(std::move(list));
    }
    case TypeTable: {
        if (depth >= MaxNesting) fail("nesting deeper than " + std::to_string(MaxNesting) + " levels");
        const std::size_t count = countOf(in, m.low);
        // All key references come first, then the value references, so these two reads must keep
        // their order. Entry i pairs keys[i] with values[i].
        const auto keys = readReferences(in, count);
        const auto values = readReferences(in, count);
        auto table = std::make_shared<Table>(count);
        for (std::size_t i = 0; i < count; ++i) {
            Value key = readObject(keys[i], depth + 1);
            if (!key.is<std::u16string>())
                fail(std::string("table key of kind ") + Value::KindName(key.kind()) + " is not a string");
            table->set(std::move(key), readObject(values[i], depth + 1));
        }
        return Value(std::move(table));
    }
    // Unknown object types become null instead of failing the decode.
    default: return Value();
    }
}

// ---- typed reads

TablePtr Plist::GetHashtable(std::int32_t objectNumber) {
    Value v = GetValue(objectNumber);
    if (!v.is<TablePtr>()) fail("object " + std::to_string(objectNumber) + " is not a table");
    return v.get<TablePtr>();
}

ListPtr Plist::GetArrayList(std::int32_t objectNumber) {
    Value v = GetValue(objectNumber);
    if (!v.is<ListPtr>()) fail("object " + std::to_string(objectNumber) + " is not a list");
    return v.get<ListPtr>();
}

std::u16string Plist::GetString(std::int32_t objectNumber) {
    const Marker m = marker(objectNumber);
    if (m.type != TypeAscii && m.type != TypeUtf16) fail("object " + std::to_string(objectNumber) + " is not a string");
    return readString(m, objectNumber);
}

std::int32_t Plist::GetInt(std::int32_t objectNumber) {
    const Marker m = marker(objectNumber);
    // Tested on the marker, so a large container that is not a number is answered with 0 without
    // being decoded.
    if (m.type != TypeInt && m.type != TypeReal) return 0;
    Value v = GetValue(objectNumber);
    if (v.is<std::int32_t>()) return v.get<std::int32_t>();
    const double d = v.get<double>();
    // The bounds apply before truncation: -2147483648.9 passes and becomes -2147483648, while
    // 2147483648.0 fails. NaN fails as well. An out-of-range cast would be undefined behaviour.
    if (!(d > -2147483649.0 && d < 2147483648.0)) fail("real " + std::to_string(d) + " outside the int32 range");
    return static_cast<std::int32_t>(d);
}

double Plist::GetNumber(std::int32_t objectNumber) {
    const Marker m = marker(objectNumber);
    if (m.type != TypeInt && m.type != TypeReal) return 0;
    Value v = GetValue(objectNumber);
    return v.is<std::int32_t>() ? v.get<std::int32_t>() : v.get<double>();
}

bool Plist::GetBool(std::int32_t objectNumber) {
    const Marker m = marker(objectNumber);
    return m.type == TypeSimple && m.low == 0x09;
}

DateTime Plist::GetDate(std::int32_t objectNumber) {
    Value v = GetValue(objectNumber);
    // A date object whose marker is not 0x33 decodes to null and therefore fails here.
    if (!v.is<DateTime>()) fail("object " + std::to_string(objectNumber) + " is not a date");
    return v.get<DateTime>();
}

std::vector<std::uint8_t> Plist::GetData(std::int32_t objectNumber) {
    const Marker m = marker(objectNumber);
    if (m.type != TypeData) fail("object " + std::to_string(objectNumber) + " is not data");
    DecodeCursor in(input.first(bodySize), m.position, "Plist");
    const std::size_t count = countOf(in, m.low);
    // Copies straight from the input, without building a Value per byte as GetValue does, and the
    // result does not depend on the input staying alive.
    auto bytes = in.take(count);
    return {bytes.begin(), bytes.end()};
}

std::vector<Plist::KeyValue> Plist::GetDict(std::int32_t objectNumber) {
    objectNumber = rootOr(objectNumber);
    const Marker m = marker(objectNumber);
    if (m.type != TypeTable) fail("object " + std::to_string(objectNumber) + " is not a table");
    DecodeCursor in(input.first(bodySize), m.position, "Plist");
    const std::size_t count = countOf(in, m.low);
    const auto keys = readReferences(in, count);
    const auto values = readReferences(in, count);
    std::vector<KeyValue> entries;
    entries.reserve(count);
    // Keys are read now and must be strings, while values stay as numbers. A damaged value
    // therefore shows up only when that entry is read.
    for (std::size_t i = 0; i < count; ++i) entries.push_back(KeyValue{GetString(keys[i]), values[i]});
    return entries;
}

std::vector<std::int32_t> Plist::GetArray(std::int32_t objectNumber) {
    objectNumber = rootOr(objectNumber);
    const Marker m = marker(objectNumber);
    if (m.type != TypeList) fail("object " + std::to_string(objectNumber) + " is not a list");
    DecodeCursor in(input.first(bodySize), m.position, "Plist");
    return readReferences(in, countOf(in, m.low));
}

namespace {

const Plist::KeyValue* FindKey(std::u16string_view key, const std::vector<Plist::KeyValue>& entries) {
    // The first match wins if a key is repeated. The returned pointer is valid only as long as
    // `entries` is alive and unchanged.
    for (const auto& entry : entries)
        if (entry.Key == key) return &entry;
    return nullptr;
}

} // namespace

std::vector<Plist::KeyValue> Plist::GetDict(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    // `entries` must come from this same instance, because the values are indexes into its offset
    // table. Only an absent key gives the empty result; a present value of the wrong kind still
    // fails in the read by number.
    return entry ? GetDict(entry->Value) : std::vector<KeyValue>{};
}

std::vector<std::int32_t> Plist::GetArray(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    return entry ? GetArray(entry->Value) : std::vector<std::int32_t>{};
}

std::u16string Plist::GetString(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    return entry ? GetString(entry->Value) : std::u16string{};
}

std::int32_t Plist::GetInt(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    // A result of 0 can mean an absent key, an object that is not a number, or a stored zero. Use
    // FindKey's result where the difference matters.
    return entry ? GetInt(entry->Value) : 0;
}

double Plist::GetNumber(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    return entry ? GetNumber(entry->Value) : 0;
}

bool Plist::GetBool(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    return entry ? GetBool(entry->Value) : false;
}

DateTime Plist::GetDate(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    // An absent key gives a default-constructed DateTime, whereas a present value that is not a
    // date raises an error.
    return entry ? GetDate(entry->Value) : DateTime{};
}

std::vector<std::uint8_t> Plist::GetData(std::u16string_view key, const std::vector<KeyValue>& entries) {
    auto* entry = FindKey(key, entries);
    return entry ? GetData(entry->Value) : std::vector<std::uint8_t>{};
}
