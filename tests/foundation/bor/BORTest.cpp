/*
 * Pins down the bytes BOR writes and the values it reads back, using GoogleTest. Fixed byte lists
 * check encoding and decoding separately, so a mistake made the same way on both sides still
 * shows; the round trips then send seeded random trees through Encode and Decode together. Carried
 * works out what the format can give back for a tree, and the random round trip compares against
 * that instead of the input. Refusals are checked too: EncodeError for values that do not fit,
 * DecodeError for cut or damaged bytes.
 */
#include "src/foundation/BOR.h"

#include <gtest/gtest.h>

#include <random>

#include "src/foundation/CodecDates.h"
#include "tests/foundation/support/CodecValues.h"

namespace {

using namespace codec_values;

// The message for a value: the leading 0x00, then the value's bytes.
Bytes M(std::initializer_list<int> bytes) {
    Bytes out{0x00};
    // Taking int lets one brace list mix hex literals, counts and characters; the cast keeps the
    // low eight bits of each.
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

struct EncodeCase {
    const char* name;
    Value value;
    Bytes bytes;
};

// A non-ASCII string picks the form of its head from four times its UTF-16 length, then stores the
// real byte count. One unit gives 4, which fits in the head; ten units give 40, so 0x7C comes
// first and 11 follows, though 11 alone would have fitted. In the list ab, cd, ab, cd the third
// string is two entries back, 0x82; since that reference adds no entry, the second cd is only one
// back, 0x81.
TEST(BOREncode, ExactBytes) {
    const DateTime epoch1980 = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // The top three bits of a head byte give the kind and the low five its argument. Arguments up
    // to 27 sit in the head itself; 0x1C, 0x1D and 0x1E in those bits announce one, two or four
    // little-endian bytes. A negative n is sent as -1 - n, so -29 has the argument 28 and becomes
    // 0x3C, 0x1C. Bool arrays fill each byte from the highest bit: true, six times false, true is
    // 0x81, and the ninth element opens a new byte, 0x80.
    const EncodeCase cases[] = {
        {"int 0", Value(0), M({0x00})},
        {"int 27", Value(27), M({0x1B})},
        {"int 28", Value(28), M({0x1C, 0x1C})},
        {"int 255", Value(255), M({0x1C, 0xFF})},
        {"int 256", Value(256), M({0x1D, 0x00, 0x01})},
        {"int 65536", Value(65536), M({0x1E, 0x00, 0x00, 0x01, 0x00})},
        {"int -1", Value(-1), M({0x20})},
        {"int -29", Value(-29), M({0x3C, 0x1C})},
        {"int min", Value(INT32_MIN), M({0x3E, 0xFF, 0xFF, 0xFF, 0x7F})},
        {"null", Value(), M({0xF8})},
        {"true", Value(true), M({0xFA})},
        {"false", Value(false), M({0xF9})},
        {"float32 1", Value(1.0f), M({0xFE, 0x00, 0x00, 0x80, 0x3F})},
        {"float64 1", Value(1.0), M({0xFF, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"vector2", Value(engine::Vector2{1, 0}), M({0xE4, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0})},
        {"color32", Value(engine::Color32{1, 2, 3, 4}), M({0xE7, 1, 2, 3, 4})},
        {"date 1980 UTC", Value(epoch1980), M({0xE3, 0, 0, 0, 0})},
        {"date 1980 + 258 s", Value(DateTime(epoch1980.ticks + 258 * DateTime::TicksPerSecond, DateTimeKind::Utc)),
         M({0xE3, 0x02, 0x01, 0, 0})},
        {"int64 goes as null", Value(5LL), M({0xF8})},
        {"colour of floats goes as null", Value(engine::Color{1, 0, 0, 1}), M({0xF8})},
        {"empty string", Value(u""), M({0x40})},
        {"ascii string", Value(u"ab"), M({0x42, 0x61, 0x62})},
        {"short non-ascii string: head from four times the length", Value(u"\u00e9"), M({0x62, 0xC3, 0xA9})},
        {"10 units with one non-ascii: 0x7C and the byte count", Value(u"abcdefghi\u00e9"),
         M({0x7C, 11, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0xC3, 0xA9})},
        {"surrogate halves each in three bytes", Value(u"\U0001F600"), M({0x62 + 4, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {"repeated key refers back at distance 1", TableOf({{u"ab", TableOf({{u"ab", 1}})}}),
         M({0xC1, 0x42, 0x61, 0x62, 0xC1, 0x81, 0x01})},
        {"one-unit strings never referred to", ListOf({u"a", u"a"}), M({0xA2, 0x41, 0x61, 0x41, 0x61})},
        {"reference distance counts the strings between", ListOf({u"ab", u"cd", u"ab", u"cd"}),
         M({0xA4, 0x42, 'a', 'b', 0x42, 'c', 'd', 0x82, 0x81})},
        {"references are not entered again", ListOf({u"ab", u"ab", u"cd", u"ab"}),
         M({0xA4, 0x42, 'a', 'b', 0x81, 0x42, 'c', 'd', 0x82})},
        {"bool array of 9", ArrayOf<bool>(Value::Kind::Bool, {true, false, false, false, false, false, false, true, true}),
         M({0xE8, 9, 0x81, 0x80})},
        {"int32 array with -5 and 300", ArrayOf<std::int32_t>(Value::Kind::Int32, {-5, 300}),
         M({0xEA, 2, 0x24, 0x1D, 0x2C, 0x01})},
        {"string array as a list", ArrayOf<Value>(Value::Kind::String, {Value(u"ab"), Value()}),
         M({0xA2, 0x42, 'a', 'b', 0xF8})},
        {"array of int64 goes as null", ArrayOf<std::int64_t>(Value::Kind::Int64, {1}), M({0xF8})},
    };
    for (const auto& c : cases) EXPECT_EQ(BOR::Encode(c.value), c.bytes) << c.name;
}

// Fixes the longest string that can be referred back to at 63 units. Two strings of 64 cost 66
// bytes each, a two-byte head plus the text, while the second string of 63 shrinks to a single
// reference byte.
TEST(BOREncode, LongStringsAreWrittenInFullEachTime) {
    const std::u16string s64(64, u'x');
    Bytes bytes = BOR::Encode(ListOf({Value(s64), Value(s64)}));
    ASSERT_EQ(bytes.size(), 1u + 1 + 2 * (2 + 64));
    // Index 0 is the leading 0x00 and index 1 the list head, so the first string starts at 2 and
    // the second 66 bytes later.
    EXPECT_EQ(bytes[2], 0x5C);
    EXPECT_EQ(bytes[3], 64);
    EXPECT_EQ(bytes[2 + 66], 0x5C);
    const std::u16string s63(63, u'y');
    EXPECT_EQ(BOR::Encode(ListOf({Value(s63), Value(s63)})).size(), 1u + 1 + 2 + 63 + 1);
}

// Packed arrays have their own count format, high byte first, unlike the little-endian arguments
// elsewhere. Below 128 the count is one byte; a first byte starting with the bits 10 carries 14
// bits over two bytes, and one starting with 11 carries 22 bits over three. So 128 is 0x80, 0x80
// and 16384, which is 0x4000, is 0xC0, 0x40, 0x00.
TEST(BOREncode, ArrayCountForms) {
    const std::pair<std::size_t, Bytes> cases[] = {
        {127, B({0x7F})}, {128, B({0x80, 0x80})}, {16383, B({0xBF, 0xFF})}, {16384, B({0xC0, 0x40, 0x00})},
        {4194303, B({0xFF, 0xFF, 0xFF})}};
    for (const auto& [count, head] : cases) {
        Bytes bytes = BOR::Encode(ByteArray(count));
        // The 2 stands for the leading 0x00 and the array's type code, which come before the
        // count.
        ASSERT_EQ(bytes.size(), 2 + head.size() + count) << count;
        EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 2 + static_cast<long>(head.size())), head) << count;
        if (count < 20000) {
            EXPECT_EQ(BOR::Decode(bytes), ByteArray(count)) << count;
        }
    }
}

TEST(BOREncode, RefusesWhatTheFormatCannotHold) {
    auto selfTable = std::make_shared<Table>();
    // The table now owns itself through its own entry, so its reference count cannot reach zero
    // until that entry is removed at the end of the test.
    selfTable->set(u"me", Value(selfTable));
    auto deep = Value::NewList();
    Value inner = deep;
    // Each pass hangs a new list inside the last one, which relies on copies of a Value sharing
    // one list. With the outermost list the chain is MaxNesting + 1 deep, one more than allowed.
    for (int i = 0; i < BOR::MaxNesting; ++i) {
        Value next = Value::NewList();
        inner.list().push_back(next);
        inner = next;
    }
    const DateTime epoch1980 = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // Dates travel as a signed 32-bit count of seconds from 1980, which sets a limit on both
    // sides: 2^31 is one past the largest count, and 1900 lies more than 2^31 seconds before the
    // start.
    const std::pair<const char*, Value> cases[] = {
        {"packed array beyond the three-byte count", ByteArray(4194304)},
        {"date 2^31 s after 1980", Value(DateTime(epoch1980.ticks + (1LL << 31) * DateTime::TicksPerSecond, DateTimeKind::Utc))},
        {"date before 1912", Value(DateTime::FromParts(1900, 1, 1, 0, 0, 0, DateTimeKind::Utc))},
        {"table holding itself", Value(selfTable)},
        {"nesting deeper than the decoder accepts", deep},
        {"bool array holding a string", ArrayOf<Value>(Value::Kind::Bool, {Value(u"x")})},
    };
    for (const auto& [name, value] : cases) EXPECT_THROW(BOR::Encode(value), EncodeError) << name;
    selfTable->clear();  // break the cycle
}

// The same list appears twice as a sibling, never inside itself. A cycle check that refused any
// list already seen, and not just those still open above the current one, would fail here.
TEST(BOREncode, SharedSubtreeIsNotACycle) {
    Value shared = ListOf({1, 2});
    Value root = ListOf({shared, shared});
    EXPECT_EQ(BOR::Decode(BOR::Encode(root)), root);
}

TEST(BORDecode, Values) {
    // References count back over entered strings only. In the table of three pairs, ab and ac are
    // entered, so 0x82 names ab again and its value changes from 1 to 3. Whether a string is
    // entered depends on UTF-16 units, not bytes: the two-byte, one-unit string is skipped, so the
    // 0x81 after it still means the two-unit string before it.
    const std::pair<Bytes, Value> cases[] = {
        {M({0x3E, 0xFF, 0xFF, 0xFF, 0x7F}), Value(INT32_MIN)},
        {M({0x1E, 0xFF, 0xFF, 0xFF, 0xFF}), Value(-1)},  // the argument taken as int32
        {M({0x1F, 1, 0, 0, 0, 9, 9, 9, 9}), Value(1)},  // eight-byte argument keeps the low 32 bits
        {M({0x81}), Value()},                           // empty ring slot
        {M({0xE0}), Value()},                           // unassigned code
        {M({0xA3, 0xE1, 0xF0, 0x05}), ListOf({Value(), Value(), 5})},  // unassigned codes read nothing further
        {M({0x64, 0xF0, 0x9F, 0x98, 0x80}), Value(u"\U0001F600")},    // four-byte UTF-8 from a peer
        {M({0xA2, 0x62, 0xC3, 0xA9, 0x62, 0xC3, 0xA9}), ListOf({u"\u00e9", u"\u00e9"})},
        {M({0xC2, 0x41, 0x61, 0x01, 0x41, 0x61, 0x02}), TableOf({{u"a", 2}})},  // later key replaces
        {M({0xC3, 0x42, 0x61, 0x62, 0x01, 0x42, 0x61, 0x63, 0x02, 0x82, 0x03}),
         TableOf({{u"ab", 3}, {u"ac", 2}})},  // a key read back from the ring replaces
        {M({0xA3, 0x64, 0xC3, 0xA9, 0xC3, 0xA9, 0x62, 0xC3, 0xA9, 0x81}),
         ListOf({u"\u00e9\u00e9", u"\u00e9", u"\u00e9\u00e9"})},  // a UTF-8 entry read back; one unit is no entry
        {M({0xE8, 3, 0xA0}), ArrayOf<bool>(Value::Kind::Bool, {true, false, true})},
        {M({0xEB, 1, 0x00, 0x00, 0x80, 0x3F}), ArrayOf<float>(Value::Kind::Float32, {1.0f})},
        {M({0xEF, 1, 9, 8, 7, 6}), ArrayOf<engine::Color32>(Value::Kind::Color32, {engine::Color32{9, 8, 7, 6}})},
        {M({0x01, 0xFF, 0xFF}), Value(1)},  // bytes after the value are ignored
    };
    for (const auto& [bytes, value] : cases) EXPECT_EQ(BOR::Decode(bytes), value) << ::testing::PrintToString(bytes);
    // No bytes at all decode to null, whereas a lone leading byte is an error, as the damaged
    // input cases show.
    EXPECT_TRUE(BOR::Decode(Bytes{}).isNull());
}

TEST(BORDecode, DateComesBackAsLocalTimeOfTheSameInstant) {
    const DateTime epoch1980 = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    Value decoded = BOR::Decode(M({0xE3, 0, 0, 0, 0}));
    ASSERT_TRUE(decoded.is<DateTime>());
    EXPECT_EQ(decoded.get<DateTime>().kind, DateTimeKind::Local);
    // Comparing in universal time keeps the check independent of the machine's time zone.
    EXPECT_EQ(decoded.get<DateTime>().ToUniversalTime().ticks, epoch1980.ticks);
}

TEST(BORDecode, DamagedInputRaisesDecodeError) {
    // The huge counts must fail against the data that is present. For example, 0xE8 with a count
    // of 127 needs 16 bytes of bits but has one, and 0xEE claims 4194303 elements with two bytes
    // left.
    std::vector<std::pair<const char*, Bytes>> cases = {
        {"only the leading byte", B({0x00})},
        {"cut inside an argument", M({0x1D, 0x01})},
        {"cut inside a string", M({0x45, 'a', 'b'})},
        {"cut inside a float", M({0xFE, 0, 0})},
        {"table of 2^32-1 pairs", M({0xDE, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"list of 2^64-1 elements", M({0xBF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"string of 2^32-1 bytes", M({0x5E, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})},
        {"packed array count beyond the data", M({0xEE, 0xFF, 0xFF, 0xFF, 0, 0})},
        {"bool array count beyond the data", M({0xE8, 0x7F, 0xFF})},
        {"malformed UTF-8", M({0x62, 0xC3, 0x28})},
        {"overlong UTF-8", M({0x62, 0xC0, 0xAF})},
        {"UTF-8 cut inside a sequence", M({0x62, 0x61, 0xE2})},
        {"non-ASCII byte in an ASCII string", M({0x41, 0x80})},
        {"int32 array element that is not an integer", M({0xEA, 1, 0x41})},
    };
    Bytes deep = M({});
    for (int i = 0; i < 300; ++i) deep.push_back(0xA1);
    // The innermost element is present, so the message is complete and depth is the only reason
    // left to refuse it.
    deep.push_back(0x00);
    cases.emplace_back("nesting of 300 lists", deep);
    // Nested lists that each claim nearly all the bytes left: no level may reserve for its claim, or
    // 250 levels would ask for hundreds of times the input's size before the data runs out.
    Bytes greedy = M({});
    for (int level = 0; level < 250; ++level)
        for (int b : {0xBE, 0x40, 0x42, 0x0F, 0x00}) greedy.push_back(static_cast<std::uint8_t>(b));  // 1,000,000
    // The zeros are exactly enough for the innermost list, so comparing each claim with the bytes
    // left lets every level pass. The failure comes only when the next list out looks for its
    // second element.
    greedy.resize(greedy.size() + 1'000'000, 0x00);
    cases.emplace_back("nested greedy counts", greedy);
    for (const auto& [name, bytes] : cases) EXPECT_THROW(BOR::Decode(bytes), DecodeError) << name;
}

TEST(BORDecode, NestingAtTheLimitIsRead) {
    Bytes bytes = M({});
    for (int i = 0; i < BOR::MaxNesting; ++i) bytes.push_back(0xA1);
    bytes.push_back(0x00);
    EXPECT_NO_THROW(BOR::Decode(bytes));
    // Inserting at index 1 keeps the leading 0x00 in front and wraps the value in one more list.
    bytes.insert(bytes.begin() + 1, 0xA1);
    EXPECT_THROW(BOR::Decode(bytes), DecodeError);
}

// ---- round trips of deep mixed trees

// What the peer reads back: kinds the encoding does not carry become null, string arrays become lists,
// dates come back as local time of the whole second.
Value Carried(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Null: case Value::Kind::Bool: case Value::Kind::Int32: case Value::Kind::Float32:
    case Value::Kind::Float64: case Value::Kind::String: case Value::Kind::Vector2: case Value::Kind::Vector3:
    case Value::Kind::Vector4: case Value::Kind::Color32:
        return v;
    case Value::Kind::DateTime:
        // Going through whole seconds and back drops the fraction, just as sending the date does.
        return Value(CodecDates::LocalFromSecondsSince1980(CodecDates::SecondsSince1980(v.get<DateTime>())));
    case Value::Kind::Table: {
        auto table = std::make_shared<Table>();
        for (const auto& [k, x] : v.table()) table->set(Carried(k), Carried(x));
        return Value(table);
    }
    case Value::Kind::List: {
        auto list = std::make_shared<List>();
        for (const Value& x : v.list()) list->push_back(Carried(x));
        return Value(list);
    }
    case Value::Kind::Array:
        if (v.array().elementType.kind == Value::Kind::String) {
            auto list = std::make_shared<List>();
            // The items need no conversion of their own, since strings and nulls come through
            // unchanged.
            for (const Value& x : v.array().items) list->push_back(x);
            return Value(list);
        }
        if (v.array().elementType.kind == Value::Kind::Int64) return Value();
        return v;
    default: return Value();
    }
}

// Builds random values from a seed, mixing kinds that survive encoding with kinds that do not,
// such as int64.
class TreeMaker {
public:
    explicit TreeMaker(unsigned seed) : rng_(seed) {}

    Value make(int depth) {
        // Picks 14 to 16 are the containers. Beyond depth 6 they are out of range, so only leaves
        // remain and the recursion ends; make(7) therefore gives a leaf at once.
        const int pick = next(depth > 6 ? 14 : 17);
        switch (pick) {
        case 0: return Value();
        case 1: return Value(next(2) == 1);
        case 2: return Value(static_cast<std::int32_t>(rng_()));
        // The range -150 to 149 crosses the points where an argument leaves the head byte, between
        // 27 and 28 and between -28 and -29.
        case 3: return Value(static_cast<std::int32_t>(next(300)) - 150);
        case 4: return Value(static_cast<float>(next(10000)) / 7.0f);
        case 5: return Value(static_cast<double>(rng_()) / 3.0);
        case 6: return Value(word());
        case 7: return Value(engine::Vector3{1.5f, -2.0f, static_cast<float>(next(9))});
        case 8: return Value(engine::Color32{1, 2, 3, static_cast<std::uint8_t>(next(256))});
        // At most 1999999999 seconds are added, which stays below the 2^31 limit. The extra ticks
        // give a fraction that the encoding drops.
        case 9: return Value(DateTime(CodecDates::Epoch1980Ticks + static_cast<std::int64_t>(rng_() % 2000000000) *
                                                                       DateTime::TicksPerSecond + next(9999999),
                                      DateTimeKind::Utc));
        case 10: return Value(static_cast<std::int64_t>(rng_()));
        case 11: return ArrayOf<std::int32_t>(Value::Kind::Int32, {-5, 0, 70000, INT32_MIN});
        case 12: return ArrayOf<bool>(Value::Kind::Bool, {true, false, true, true, false, false, true, false, true, true});
        case 13: return ArrayOf<Value>(Value::Kind::String, {Value(word()), Value(), Value(word())});
        case 14:
        case 15: {
            auto list = std::make_shared<List>();
            for (int i = next(6); i > 0; --i) list->push_back(make(depth + 1));
            return Value(list);
        }
        default: {
            auto table = std::make_shared<Table>();
            for (int i = next(6); i > 0; --i) table->set(Value(word()), make(depth + 1));
            return Value(table);
        }
        }
    }

private:
    // The remainder is taken unsigned, so the result lies in 0 to n - 1; n must be above zero.
    int next(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    std::u16string word() {
        // The pool covers each way of writing a string: too short to be entered, ASCII, non-ASCII,
        // a surrogate pair, and 70 units, which is too long for a reference. The index drawn below
        // must match its nine entries.
        static const std::u16string pool[] = {u"", u"a", u"id", u"name", u"\u00e9t\u00e9", u"\u4e2d\u6587",
                                              u"\U0001F600", u"count", std::u16string(70, u'z')};
        std::u16string w = pool[next(9)];
        if (next(3) == 0) w += static_cast<char16_t>(u'A' + next(26));  // spread over more than 256 ring strings
        if (next(5) == 0) w += static_cast<char16_t>(u'0' + next(10));
        return w;
    }
    std::mt19937 rng_;
};

TEST(BORRoundTrip, DeepMixedTrees) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        TreeMaker maker(seed);
        auto root = std::make_shared<List>();
        for (int i = 0; i < 40; ++i) root->push_back(maker.make(0));
        // A chain down to the nesting limit, alternating tables and lists, with mixed leaves on the way.
        Value chain = ArrayOf<Value>(Value::Kind::String, {Value(u"innermost")});
        // The depth adds up to the limit exactly: the string array is sent as a list and counts as
        // one level, the loop adds MaxNesting - 2, and the root list adds the last.
        for (int level = 1; level < BOR::MaxNesting - 1; ++level) {
            if (level % 2) chain = TableOf({{u"next", chain}, {u"leaf", maker.make(7)}});
            else chain = ListOf({maker.make(7), chain});
        }
        root->push_back(chain);
        const Value tree(root);
        const Bytes bytes = BOR::Encode(tree);
        EXPECT_EQ(BOR::Decode(bytes), Carried(tree)) << "seed " << seed;
    }
}

// Each string returns only after 299 others, by which time a ring of 256 has overwritten it. Both
// sides must forget the same strings at the same moment, or a reference would name the wrong one.
TEST(BORRoundTrip, RingWrapsAfter256Strings) {
    auto list = std::make_shared<List>();
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 300; ++i) list->push_back(Value(u"key" + std::u16string(1, static_cast<char16_t>(0x100 + i))));
    EXPECT_EQ(BOR::Decode(BOR::Encode(Value(list))), Value(list));
}

// The outer table announces 20 pairs under distinct keys, so no shorter prefix can pass for a
// whole value. Sizes start at 1 because empty input decodes to null.
TEST(BORDecode, EveryTruncationFails) {
    TreeMaker maker(7);
    auto table = std::make_shared<Table>();
    for (int i = 0; i < 20; ++i) table->set(Value(u"k" + std::u16string(1, static_cast<char16_t>(u'a' + i))), maker.make(0));
    const Bytes bytes = BOR::Encode(Value(table));
    for (std::size_t size = 1; size < bytes.size(); ++size)
        EXPECT_THROW(BOR::Decode(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size))), DecodeError) << size;
}

} // namespace

namespace {

// Reuses one object for several messages. Had the ring survived the first call, the second
// encoding would open its list with a reference in place of the text of ab, and a reader starting
// fresh could not resolve it.
TEST(BORObject, EachMessageStartsWithAnEmptyRing) {
    const Value message = ListOf({u"ab", u"ab"});
    BOR codec;
    const Bytes first = codec.EncodeValue(message);
    EXPECT_EQ(codec.EncodeValue(message), first);
    EXPECT_EQ(first, BOR::Encode(message));
    BOR reader;
    EXPECT_EQ(reader.DecodeValue(first), message);
    EXPECT_EQ(reader.DecodeValue(M({0x81})), Value());  // the previous message's strings are gone
}

} // namespace
