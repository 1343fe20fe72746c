#pragma once
// Binary property lists ("bplist00": 8-byte header, a body of objects, an offset table and a 32-byte
// trailer) for trees of tables, lists, strings, numbers, dates, byte blobs and booleans.
//
// Decoding takes hostile input: a damaged trailer or offset table, references to objects that do not
// exist, reference chains deeper than MaxNesting (cycles included) or expanding far beyond the input,
// and malformed strings raise a DecodeError. Encoding raises an EncodeError for kinds the format does
// not carry ("Not found type for: ..."), non-string table keys, cycles and nesting the decoder refuses.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "src/foundation/CodecError.h"
#include "src/foundation/ContainerPath.h"
#include "src/foundation/Value.h"

class DecodeCursor;

class Plist {
public:
    static constexpr int MaxNesting = 256;

    // A table entry with its value left as an object number, so that single entries can be read by key.
    struct KeyValue {
        std::u16string Key;
        std::int32_t Value = 0;
    };

    static std::vector<std::uint8_t> Encode(const Value& o);
    // Null when the data are 32 bytes or shorter.
    static Value Decode(std::span<const std::uint8_t> data);

    // Encodes the value into `data`.
    explicit Plist(const Value& o);
    // Reads the trailer and the offset table of the bytes, which must outlive this object.
    explicit Plist(std::span<const std::uint8_t> bytes);

    // The root value.
    Value Decode();

    // ---- reads by object number (a negative number means the root where noted)
    Value GetValue(std::int32_t objectNumber);
    TablePtr GetHashtable(std::int32_t objectNumber);
    ListPtr GetArrayList(std::int32_t objectNumber);
    std::u16string GetString(std::int32_t objectNumber);
    // An integer as is, a real truncated toward zero, 0 for other objects.
    std::int32_t GetInt(std::int32_t objectNumber);
    // An integer widened, a real as is, 0 for other objects.
    double GetNumber(std::int32_t objectNumber);
    bool GetBool(std::int32_t objectNumber);
    DateTime GetDate(std::int32_t objectNumber);
    std::vector<std::uint8_t> GetData(std::int32_t objectNumber);
    std::vector<KeyValue> GetDict(std::int32_t objectNumber);          // negative: the root
    std::vector<std::int32_t> GetArray(std::int32_t objectNumber);     // negative: the root

    // ---- reads by key over the entries of a table; the empty result, 0 or false when the key is absent
    std::vector<KeyValue> GetDict(std::u16string_view key, const std::vector<KeyValue>& entries);
    std::vector<std::int32_t> GetArray(std::u16string_view key, const std::vector<KeyValue>& entries);
    std::u16string GetString(std::u16string_view key, const std::vector<KeyValue>& entries);
    std::int32_t GetInt(std::u16string_view key, const std::vector<KeyValue>& entries);
    double GetNumber(std::u16string_view key, const std::vector<KeyValue>& entries);
    bool GetBool(std::u16string_view key, const std::vector<KeyValue>& entries);
    DateTime GetDate(std::u16string_view key, const std::vector<KeyValue>& entries);
    std::vector<std::uint8_t> GetData(std::u16string_view key, const std::vector<KeyValue>& entries);

    std::vector<std::uint8_t> data;  // encoder output; decoder: empty (the input is read in place)

private:
    // Encoding
    void countObjects(const Value& v, int depth, ContainerPath& path);
    std::int32_t writeObject(const Value& v);
    std::int32_t writeString(const std::u16string& s);
    void writeIntObject(std::uint8_t markerBase, std::size_t count);
    void writeInt(std::int32_t value);
    void writeBigEndian(std::uint64_t value, int bytes);
    void writeReference(std::int32_t objectNumber);
    std::int32_t beginObject();

    // Decoding
    struct Marker {
        std::uint8_t type;     // high nibble, as 0xX0
        std::uint8_t low;      // low nibble
        std::size_t position;  // just after the marker byte
    };
    Marker marker(std::int32_t objectNumber) const;
    std::size_t countOf(DecodeCursor& in, std::uint8_t low) const;
    std::int32_t referenceAt(DecodeCursor& in) const;
    std::int32_t rootOr(std::int32_t objectNumber) const;
    void checkObjectNumber(std::int32_t objectNumber) const;
    Value readObject(std::int32_t objectNumber, int depth);
    std::u16string readString(const Marker& m, std::int32_t objectNumber);
    std::vector<std::int32_t> readReferences(DecodeCursor& in, std::size_t count) const;
    [[noreturn]] void fail(const std::string& what) const;

    std::span<const std::uint8_t> input;
    std::size_t bodySize = 0;  // bytes before the trailer
    std::vector<std::uint64_t> offsets;  // byte offset of each object, by object number
    std::unordered_map<std::int32_t, std::u16string> strings;
    std::uint64_t nodeBudget = 0;     // values a decode may still produce
    std::uint64_t payloadBudget = 0;  // string units and blob bytes a decode may still produce
    int refSize = 0;
    std::int32_t rootObjectOffset = 0;
    std::int32_t offset = 0;
    std::size_t stringCount = 0;
    std::size_t stringsSize = 0;
    std::unordered_map<std::u16string, std::int32_t> usedStrings;
};
