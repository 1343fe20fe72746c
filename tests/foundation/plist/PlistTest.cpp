/*
 * Checks the binary property list codec from both sides: encoded bytes are compared with
 * hand-written ones, and hand-assembled files are given to the decoder. File joins object bodies
 * into a complete input, while ObjectAt cuts one body out of the encoder's output, so a test can
 * look at a single object without spelling out the rest. Several tests also read or overwrite
 * trailer bytes by their distance from the end of the file, which works because the trailer is a
 * fixed 32 bytes. Round trips over random trees and runs over cut or damaged files then cover what
 * the fixed tables leave out.
 */
#include "src/foundation/Plist.h"

#include <gtest/gtest.h>

#include <random>

#include "src/foundation/CodecDates.h"
#include "tests/foundation/support/CodecValues.h"

namespace {

using namespace codec_values;

// A whole file from its object bodies: header, objects, one-byte offset table, trailer.
Bytes File(const std::vector<Bytes>& objects, int root, int refSize = 1) {
    // The header takes 8 bytes, so object 0 starts at offset 8. Offsets are recorded before each
    // body is appended, which makes an object's number its index in the argument.
    Bytes out = B({'b', 'p', 'l', 'i', 's', 't', '0', '0'});
    std::vector<std::size_t> offsets;
    for (const auto& object : objects) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.begin(), object.end());
    }
    const std::size_t table = out.size();
    // An offset is narrowed to one byte, so bodies must start below 256. The largest file built
    // here, the doubling one, has 122 bytes of objects and stays within that.
    for (std::size_t offset : offsets) out.push_back(static_cast<std::uint8_t>(offset));
    // The first 8 of the 32 trailer bytes: six zeros, the offset width, then the reference width.
    // Counted from the end of the file, the two widths sit at size - 26 and size - 25.
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 1, static_cast<std::uint8_t>(refSize)});
    // Trailer numbers are big-endian, so the low byte comes last: the object count ends at size -
    // 17, the root number at size - 9 and the table offset at size - 1.
    auto be8 = [&](std::uint64_t v) {
        for (int i = 7; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    be8(objects.size());
    be8(static_cast<std::uint64_t>(root));
    be8(table);
    return out;
}

// The object bodies of an encoded file, in object-number order (one-byte offsets only).
Bytes ObjectAt(const Bytes& file, int number) {
    // Only the low bytes of the table offset and the object count are read, so the table must
    // start below 256 and there must be fewer than 256 objects.
    const std::size_t tableStart = file[file.size() - 1];
    const std::size_t count = file[file.size() - 17];
    const std::size_t begin = file[tableStart + static_cast<std::size_t>(number)];
    // An object has no stored length here; it ends where the next one starts, and the last one
    // ends at the offset table. This relies on bodies being laid out in number order.
    const std::size_t end = static_cast<std::size_t>(number) + 1 < count ? file[tableStart + static_cast<std::size_t>(number) + 1] : tableStart;
    return Bytes(file.begin() + static_cast<long>(begin), file.begin() + static_cast<long>(end));
}

TEST(PlistEncode, WholeFileOfOneInteger) {
    // A negative integer takes the four-byte form although -1 would fit in one. The object fills
    // offsets 8 to 12, so the table starts at 13 and its single entry is 0x08.
    EXPECT_EQ(Plist::Encode(Value(-1)), B({'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x08,
                                          0, 0, 0, 0, 0, 0, 1, 1,                // widths
                                          0, 0, 0, 0, 0, 0, 0, 1,                // objects
                                          0, 0, 0, 0, 0, 0, 0, 0,                // root
                                          0, 0, 0, 0, 0, 0, 0, 13}));            // offset table
}

TEST(PlistEncode, ObjectBytes) {
    // Non-negative integers take the narrowest of 1, 2 or 4 bytes, so 255 and 256 differ in form.
    // A float is widened to a double. Dates are whole seconds from the start of 2001, rounded
    // down: one tick before it gives -1.0, not 0. One non-ASCII character moves a string to two
    // bytes per unit. Lengths up to 14 fit the low half of the marker; 15 puts F there and adds an
    // integer object.
    const std::pair<Value, Bytes> cases[] = {
        {Value(0), B({0x10, 0x00})},
        {Value(255), B({0x10, 0xFF})},
        {Value(256), B({0x11, 0x01, 0x00})},
        {Value(65535), B({0x11, 0xFF, 0xFF})},
        {Value(65536), B({0x12, 0x00, 0x01, 0x00, 0x00})},
        {Value(true), B({0x09})},
        {Value(false), B({0x08})},
        {Value(1.5), B({0x23, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})},
        {Value(1.5f), B({0x23, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0})},
        {Value(DateTime::FromParts(2001, 1, 1, 0, 0, 1, DateTimeKind::Utc)), B({0x33, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0})},
        {Value(DateTime(CodecDates::Epoch2001Ticks - 1, DateTimeKind::Utc)), B({0x33, 0xBF, 0xF0, 0, 0, 0, 0, 0, 0})},
        {Value(u"ab"), B({0x52, 'a', 'b'})},
        {Value(u"\u00e9"), B({0x61, 0x00, 0xE9})},
        {Value(std::u16string(15, u'x')), [] { Bytes b = B({0x5F, 0x10, 15}); b.insert(b.end(), 15, 'x'); return b; }()},
        {ByteArray(3), B({0x43, 0, 1, 2})},
        {Value(), B({0x00})},
    };
    for (const auto& [value, object] : cases) {
        // A scalar root is the file's only object, so its body is number 0.
        const Bytes file = Plist::Encode(value);
        EXPECT_EQ(ObjectAt(file, 0), object) << ::testing::PrintToString(object);
    }
}

TEST(PlistEncode, ContainersWriteChildrenFirstAndSkipNulls) {
    const Bytes file = Plist::Encode(TableOf({{u"a", 1}, {u"n", Value()}, {u"b", ListOf({2, Value(), 3})}}));
    // a, 1, b, 2, 3, the list, the table
    EXPECT_EQ(ObjectAt(file, 0), B({0x51, 'a'}));
    // Children are numbered before their container, so references point to lower numbers. The key
    // n disappears together with its null value, and the null in the list leaves no gap: the list
    // refers to 3 and 4 only.
    EXPECT_EQ(ObjectAt(file, 1), B({0x10, 1}));
    EXPECT_EQ(ObjectAt(file, 2), B({0x51, 'b'}));
    EXPECT_EQ(ObjectAt(file, 5), B({0xA2, 3, 4}));
    // The low half of 0xD2 is the pair count. Key references come first and value references after
    // them, so 0, 2 are a and b, and 1, 5 are the integer and the list.
    EXPECT_EQ(ObjectAt(file, 6), B({0xD2, 0, 2, 1, 5}));
    EXPECT_EQ(file[file.size() - 9], 6);  // root is the last object
}

TEST(PlistEncode, TwentyEntriesUseTheLongCount) {
    auto table = std::make_shared<Table>();
    for (int i = 0; i < 20; ++i) table->set(Value(u"k" + std::u16string(1, static_cast<char16_t>(u'a' + i))), Value(i));
    const Bytes file = Plist::Encode(Value(table));
    // Twenty distinct keys and twenty distinct values take numbers 0 to 39, which leaves 40 for
    // the table.
    const Bytes root = ObjectAt(file, 40);
    // Stops before the next line forms an iterator three bytes in, which would be undefined on a
    // shorter body.
    ASSERT_GE(root.size(), 3u);
    EXPECT_EQ(Bytes(root.begin(), root.begin() + 3), B({0xDF, 0x10, 0x14}));
}

TEST(PlistEncode, EqualStringsAreWrittenOnce) {
    const Bytes file = Plist::Encode(ListOf({TableOf({{u"key", 1}}), TableOf({{u"key", 2}}), Value(u"key")}));
    Plist reader{std::span<const std::uint8_t>(file)};
    // The number -1 stands for the root. GetArray returns object numbers rather than values, and
    // those are what GetDict takes next.
    const auto tables = reader.GetArray(-1);
    ASSERT_EQ(tables.size(), 3u);
    const auto first = reader.GetDict(tables[0]);
    const auto second = reader.GetDict(tables[1]);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(ObjectAt(file, 0), B({0x53, 'k', 'e', 'y'}));
    // Object order is key, 1, first table, 2, second table, list. A second copy of the key would
    // have taken number 3 and pushed the integer to 4.
    EXPECT_EQ(ObjectAt(file, 3), B({0x10, 2}));  // the second table's key is not written again
    // The bare string in the list shares object 0 with the two table keys, so sharing covers keys
    // and values alike.
    EXPECT_EQ(tables[2], 0);
    EXPECT_EQ(reader.GetInt(u"key", second), 2);
}

TEST(PlistEncode, ReferenceWidthChangesAt256Objects) {
    // The list itself is an object too: 254 elements make 255 objects and one-byte references,
    // while 255 elements make 256 objects and two-byte references.
    for (const auto& [elements, width] : {std::pair{254, 1}, std::pair{255, 2}}) {
        auto list = std::make_shared<List>();
        for (int i = 0; i < elements; ++i) list->push_back(Value(i));
        const Bytes file = Plist::Encode(Value(list));
        EXPECT_EQ(file[file.size() - 25], width) << elements;
        EXPECT_EQ(Plist::Decode(file), Value(list)) << elements;
    }
}

TEST(PlistEncode, ReferenceWidthFollowsTheObjectCount) {
    auto list = std::make_shared<List>();
    for (int i = 0; i < 300; ++i) list->push_back(Value(i));
    const Bytes file = Plist::Encode(Value(list));
    EXPECT_EQ(file[file.size() - 25], 2);  // object reference width
    EXPECT_EQ(file[file.size() - 26], 2);  // offset width: the table starts beyond 255
    EXPECT_EQ(Plist::Decode(file), Value(list));
}

TEST(PlistEncode, Refusals) {
    auto self = std::make_shared<List>();
    // The list now holds a shared pointer to itself, which is the cycle the encoder has to detect
    // instead of recursing without end.
    self->push_back(Value(self));
    const std::pair<const char*, Value> cases[] = {
        {"int64", Value(5LL)},
        {"vector", Value(engine::Vector2{1, 2})},
        {"int64 inside a table", TableOf({{u"a", Value(5LL)}})},
        {"non-string key", TableOf({{Value(1), Value(2)}})},
        {"list holding itself", Value(self)},
    };
    for (const auto& [name, value] : cases) EXPECT_THROW(Plist::Encode(value), EncodeError) << name;
    // The loop above has already shown that this value throws, so this part only looks at the
    // message. Searching backwards from position 0 can match only at the start, which makes it a
    // prefix test.
    try {
        Plist::Encode(Value(5LL));
    } catch (const EncodeError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("Not found type for: ", 0), 0u) << e.what();
    }
    // Breaks the reference cycle; otherwise the list would keep itself alive after the test.
    self->clear();
}

TEST(PlistDecode, Values) {
    // Covers forms the encoder does not produce in these tests, such as four-byte floats, which
    // come back as doubles. The emoji has a count of 2 because counts are in UTF-16 units and it
    // needs a surrogate pair. An unknown marker gives null or false rather than an error, a list
    // may refer to one object several times, and the long count form is accepted even for 2.
    const std::pair<Bytes, Value> cases[] = {
        {File({B({0x12, 0xFF, 0xFF, 0xFF, 0xFF})}, 0), Value(-1)},
        {File({B({0x13, 1, 2, 3, 4, 0, 0, 0, 7})}, 0), Value(7)},  // longer integers keep their low 32 bits
        {File({B({0x22, 0x3F, 0xC0, 0x00, 0x00})}, 0), Value(1.5)},
        {File({B({0x61, 0x00, 0xE9})}, 0), Value(u"\u00e9")},
        {File({B({0x62, 0xD8, 0x3D, 0xDE, 0x00})}, 0), Value(u"\U0001F600")},
        {File({B({0x0F})}, 0), Value(false)},
        {File({B({0x34, 0, 0, 0, 0, 0, 0, 0, 0})}, 0), Value()},  // only 0x33 is a date
        {File({B({0x70})}, 0), Value()},
        {File({B({0x51, 'a'}), B({0x10, 1}), B({0xD1, 0, 1})}, 2), TableOf({{u"a", 1}})},
        {File({B({0x51, 'a'}), B({0xA3, 0, 0, 0})}, 1), ListOf({u"a", u"a", u"a"})},
        {File({B({0x10, 3}), B({0xAF, 0x10, 2, 0, 0})}, 1), ListOf({3, 3})},
    };
    for (const auto& [bytes, value] : cases) EXPECT_EQ(Plist::Decode(bytes), value) << ::testing::PrintToString(bytes);
    // Neither 32 zero bytes nor empty input is an error: both decode to null.
    EXPECT_TRUE(Plist::Decode(Bytes(32, 0)).isNull());
    EXPECT_TRUE(Plist::Decode(Bytes{}).isNull());
}

TEST(PlistDecode, DateComesBackAsLocalTime) {
    const DateTime instant = DateTime::FromParts(2020, 6, 1, 12, 30, 15, DateTimeKind::Utc);
    const Value decoded = Plist::Decode(Plist::Encode(Value(instant)));
    ASSERT_TRUE(decoded.is<DateTime>());
    // The file stores only an instant, so the original kind is lost and the reader picks local
    // time. Comparing in UTC keeps the test independent of the machine's time zone.
    EXPECT_EQ(decoded.get<DateTime>().kind, DateTimeKind::Local);
    EXPECT_EQ(decoded.get<DateTime>().ToUniversalTime().ticks, instant.ticks);
}

TEST(PlistDecode, TypedReads) {
    // The date is converted to local time because decoding yields local times, and the whole tree
    // is compared with its decoded form at the end.
    const Value tree = TableOf({{u"n", 7}, {u"r", 2.9}, {u"neg", -2.9}, {u"s", u"text"}, {u"yes", true},
                                {u"blob", ByteArray(4)}, {u"list", ListOf({1, 2})}, {u"inner", TableOf({{u"x", 1}})},
                                {u"when", Value(DateTime::FromParts(2010, 1, 1, 0, 0, 0, DateTimeKind::Utc).ToLocalTime())}});
    const Bytes file = Plist::Encode(tree);
    Plist reader{std::span<const std::uint8_t>(file)};
    const auto root = reader.GetDict(-1);
    EXPECT_EQ(root.size(), 9u);
    EXPECT_EQ(reader.GetInt(u"n", root), 7);
    // Reading a real as an integer drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives
    // -2. A string read this way gives 0 instead of raising an error.
    EXPECT_EQ(reader.GetInt(u"r", root), 2);
    EXPECT_EQ(reader.GetInt(u"neg", root), -2);
    EXPECT_EQ(reader.GetInt(u"s", root), 0);
    EXPECT_EQ(reader.GetNumber(u"n", root), 7.0);
    EXPECT_EQ(reader.GetNumber(u"r", root), 2.9);
    EXPECT_EQ(reader.GetString(u"s", root), u"text");
    EXPECT_TRUE(reader.GetBool(u"yes", root));
    // A non-zero integer does not count as true; only a stored boolean does.
    EXPECT_FALSE(reader.GetBool(u"n", root));
    EXPECT_EQ(reader.GetData(u"blob", root), B({0, 1, 2, 3}));
    EXPECT_EQ(reader.GetArray(u"list", root).size(), 2u);
    EXPECT_EQ(reader.GetDict(u"inner", root).size(), 1u);
    EXPECT_EQ(reader.GetDate(u"when", root).ToUniversalTime().ticks,
              DateTime::FromParts(2010, 1, 1, 0, 0, 0, DateTimeKind::Utc).ticks);
    // absent keys
    EXPECT_EQ(reader.GetInt(u"missing", root), 0);
    EXPECT_EQ(reader.GetNumber(u"missing", root), 0.0);
    EXPECT_EQ(reader.GetString(u"missing", root), u"");
    EXPECT_FALSE(reader.GetBool(u"missing", root));
    EXPECT_TRUE(reader.GetData(u"missing", root).empty());
    EXPECT_TRUE(reader.GetDict(u"missing", root).empty());
    EXPECT_TRUE(reader.GetArray(u"missing", root).empty());
    // by object number
    auto numberOf = [&](std::u16string_view key) {
        for (const auto& entry : root)
            if (entry.Key == key) return entry.Value;
        // The reader takes -1 as the root, so this helper is meant for keys known to be present.
        return -1;
    };
    EXPECT_EQ(Value(reader.GetHashtable(numberOf(u"inner"))), TableOf({{u"x", 1}}));
    EXPECT_EQ(Value(reader.GetArrayList(numberOf(u"list"))), ListOf({1, 2}));
    EXPECT_EQ(reader.GetValue(numberOf(u"s")), Value(u"text"));
    // Reads by object number are strict about the type, unlike the reads by key above, which fall
    // back to a default.
    EXPECT_THROW(reader.GetArrayList(numberOf(u"inner")), DecodeError);
    EXPECT_THROW(reader.GetString(numberOf(u"n")), DecodeError);
    EXPECT_EQ(reader.Decode(), tree);
}

TEST(PlistDecode, DamagedInputRaisesDecodeError) {
    Bytes badTableOffset = File({B({0x10, 1})}, 0);
    // Moves the table offset to 240, while the whole file is only 43 bytes long.
    badTableOffset[badTableOffset.size() - 1] = 0xF0;
    Bytes hugeObjectCount = File({B({0x10, 1})}, 0);
    // This is the count byte worth 2^24, so the file claims 0x7F000001 objects with a single table
    // entry.
    hugeObjectCount[hugeObjectCount.size() - 20] = 0x7F;
    Bytes zeroOffsetWidth = File({B({0x10, 1})}, 0);
    zeroOffsetWidth[zeroOffsetWidth.size() - 26] = 0;
    Bytes objectOutsideBody = File({B({0x10, 1})}, 0);
    // The last byte before the trailer is the only entry of the offset table, so object 0 now
    // seems to start at 240.
    objectOutsideBody[objectOutsideBody.size() - 33] = 0xF0;
    // Each level refers twice to the next: 2^40 values from a few hundred bytes.
    std::vector<Bytes> doubling = {B({0x10, 1})};
    // Object i is a list of two references to object i - 1. None of them contains itself, so a
    // check for cycles alone would not stop the expansion.
    for (int i = 1; i <= 40; ++i) doubling.push_back(B({0xA2, i - 1, i - 1}));
    const std::pair<const char*, Bytes> cases[] = {
        {"offset table outside the data", badTableOffset},
        {"object count beyond the offset table", hugeObjectCount},
        {"offset width zero", zeroOffsetWidth},
        {"object outside the body", objectOutsideBody},
        {"root beyond the objects", File({B({0x10, 1})}, 5)},
        {"reference to a missing object", File({B({0xA1, 9})}, 0)},
        {"list containing itself", File({B({0xA1, 0})}, 0)},
        {"references expanding far beyond the data", File(doubling, 40)},
        {"list count beyond the data", File({B({0xAF, 0x12, 0x7F, 0xFF, 0xFF, 0xFF})}, 0)},
        {"string count beyond the data", File({B({0x5F, 0x11, 0xFF, 0xFF, 'a'})}, 0)},
        {"count that is not an integer", File({B({0x5F, 0x23, 0, 0, 0, 0, 0, 0, 0, 0})}, 0)},
        {"non-ASCII byte in an ASCII string", File({B({0x51, 0xC3})}, 0)},
        {"integer cut by the offset table", File({B({0x13, 1, 2})}, 0)},
        {"table key that is not a string", File({B({0x10, 1}), B({0xD1, 0, 0})}, 1)},
        {"date beyond the date-time range", File({B({0x33, 0x7F, 0xF0, 0, 0, 0, 0, 0, 0})}, 0)},
    };
    for (const auto& [name, bytes] : cases) EXPECT_THROW(Plist::Decode(bytes), DecodeError) << name;
}

TEST(PlistRoundTrip, DeepMixedTrees) {
    std::mt19937 rng(5);
    auto next = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::u16string words[] = {u"", u"a", u"key", u"\u00e9t\u00e9", u"\U0001F600", std::u16string(300, u'w')};
    // Makes only values that survive a round trip unchanged: no nulls, which the encoder skips, no
    // floats, which widen, and no 64-bit integers, which it refuses. A std::function lets the
    // lambda call itself.
    std::function<Value(int)> make = [&](int depth) -> Value {
        // Kinds 8 to 10 are containers. Below depth 5 only the first eight are drawn, so the
        // recursion ends.
        switch (next(depth > 5 ? 8 : 11)) {
        case 0: return Value(next(2) == 0);
        case 1: return Value(static_cast<std::int32_t>(rng()));
        case 2: return Value(static_cast<double>(rng()) / 7.0);
        // Whole seconds, up to a thousand million either side of 2001, because the format test
        // above shows fractions being dropped.
        case 3: return Value(DateTime(CodecDates::Epoch2001Ticks + (static_cast<std::int64_t>(rng() % 2000000) - 1000000) * 1000 *
                                                                        DateTime::TicksPerSecond, DateTimeKind::Utc).ToLocalTime());
        case 4: return ByteArray(static_cast<std::size_t>(next(20)));
        case 5:
        case 6:
        case 7: return Value(words[next(6)]);
        case 8:
        case 9: {
            auto list = std::make_shared<List>();
            for (int i = next(6); i > 0; --i) list->push_back(make(depth + 1));
            return Value(list);
        }
        default: {
            auto table = std::make_shared<Table>();
            // Keys come from six words and may repeat, so a table can end up with fewer entries
            // than the loop count.
            for (int i = next(6); i > 0; --i) table->set(Value(words[next(6)] + u"k"), make(depth + 1));
            return Value(table);
        }
        }
    };
    for (int round = 0; round < 40; ++round) {
        auto root = std::make_shared<List>();
        for (int i = 0; i < 30; ++i) root->push_back(make(0));
        Value chain = Value(u"innermost");
        // Wraps the string in MaxNesting - 2 containers, and the root list adds one more, which
        // tests nesting close to the limit. The sibling from make(6) is a leaf, so it adds no
        // depth.
        for (int level = 1; level < Plist::MaxNesting - 1; ++level)
            chain = level % 2 ? TableOf({{u"next", chain}}) : ListOf({make(6), chain});
        root->push_back(chain);
        const Value tree(root);
        EXPECT_EQ(Plist::Decode(Plist::Encode(tree)), tree) << "round " << round;
    }
}

TEST(PlistDecode, EveryTruncationFails) {
    const Bytes file = Plist::Encode(TableOf({{u"a", ListOf({1, u"x", 2.5})}, {u"b", ByteArray(3)}}));
    // The whole file is 78 bytes, so the cuts run from 33 to 77. Each cut makes the last 32
    // remaining bytes stand where the trailer should be, and the decoder must reject them.
    for (std::size_t size = 33; size < file.size(); ++size) {
        const Bytes cut(file.begin(), file.begin() + static_cast<long>(size));
        EXPECT_THROW(Plist::Decode(cut), DecodeError) << size;
    }
}

} // namespace
