// BinMsg byte layout, round trips and hostile input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/core/WallClock.h"
#include "src/foundation/BinMsg.h"
#include "src/foundation/ClassRegistry.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::Bounds;
using engine::Color;
using engine::Color32;
using engine::Quaternion;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

// A message: six header bytes, then the value's bytes.
Bytes Msg(std::initializer_list<int> value, std::uint8_t stringHint = 0, std::uint8_t objectHint = 0) {
    // The two hints default to zero, which holds for messages with fewer than 256 strings and
    // objects in their tables. The last four header bytes are zero.
    Bytes b{stringHint, objectHint, 0, 0, 0, 0};
    for (int v : value) b.push_back(static_cast<std::uint8_t>(v));
    return b;
}

Bytes Tail(const Bytes& b, std::size_t from) { return Bytes(b.begin() + static_cast<long>(from), b.end()); }

Value ListOf(std::vector<Value> items) {
    auto l = std::make_shared<List>();
    for (auto& v : items) l->push_back(std::move(v));
    return Value(l);
}

// Items are not checked against the kind here. The refusal tests rely on that to build arrays with
// a foreign or null item and see the encoder reject them.
Value ArrayOf(Value::Kind kind, std::vector<Value> items) {
    return Value(Array::Make(TypeDesc::Of(kind), std::move(items)));
}

// A small class with a link to its own type, which allows nested, shared and cyclic objects to be
// built.
struct Level : ClassObject {
    std::int32_t id = 0;
    std::u16string name;
    std::shared_ptr<Level> next;
};

// The static reference makes the registration run once, however often this is called. The fields
// are written in the order given here, id, name, next, and the byte-exact object test depends on
// it.
const ClassInfo& LevelClass() {
    static const ClassInfo& info = ClassRegistry::Register<Level>(
        u"Assembly-CSharp", u"Game.Level",
        {Field(u"id", &Level::id), Field(u"name", &Level::name), Field(u"next", &Level::next)});
    return info;
}

class BinMsgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A zone with an offset, so that local/UTC mix-ups show.
        engine::WallClock::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(3600));
        // A class is looked up by its registered name when a message is read, so Level has to be
        // known before a test decodes one.
        LevelClass();
    }
    // The zone is global state, so it is reset to keep the one-hour offset out of later suites.
    static void TearDownTestSuite() { engine::WallClock::SetTimeZone(nullptr); }
};

struct ByteCase {
    const char* name;
    Value value;
    Bytes bytes;
};

// Pins the bytes of single values, so a change of format cannot hide behind an encoder and decoder
// that agree with each other. Numbers are little-endian, and an int32 takes the shortest of three
// forms: tag 0x07 with one unsigned byte for 0 to 255, 0x08 with two signed bytes, 0x09 with four.
// So 255 needs one byte after its tag, while −1 needs two. Short strings carry their length in
// UTF-16 units in the tag, not their length in bytes.
TEST_F(BinMsgTest, ScalarsAndShortValuesEncodeToExactBytes) {
    const DateTime epoch = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    const std::vector<ByteCase> cases = {
        {"null", Value(), Msg({0x00})},
        {"true", Value(true), Msg({0x01})},
        {"false", Value(false), Msg({0x02})},
        {"byte", Value(std::uint8_t{200}), Msg({0x03, 200})},
        {"character", Value(u'A'), Msg({0x04, 0x41, 0x00})},
        {"int16", Value(std::int16_t{-2}), Msg({0x05, 0xFE, 0xFF})},
        {"uint16", Value(std::uint16_t{0x1234}), Msg({0x06, 0x34, 0x12})},
        {"int32 0", Value(0), Msg({0x07, 0x00})},
        {"int32 255", Value(255), Msg({0x07, 0xFF})},
        {"int32 256", Value(256), Msg({0x08, 0x00, 0x01})},
        {"int32 -1", Value(-1), Msg({0x08, 0xFF, 0xFF})},
        {"int32 32767", Value(32767), Msg({0x08, 0xFF, 0x7F})},
        {"int32 -32768", Value(-32768), Msg({0x08, 0x00, 0x80})},
        {"int32 32768", Value(32768), Msg({0x09, 0x00, 0x80, 0x00, 0x00})},
        {"int32 -32769", Value(-32769), Msg({0x09, 0xFF, 0x7F, 0xFF, 0xFF})},
        {"uint32 65535", Value(std::uint32_t{65535}), Msg({0x0A, 0xFF, 0xFF})},
        {"uint32 65536", Value(std::uint32_t{65536}), Msg({0x0B, 0x00, 0x00, 0x01, 0x00})},
        {"int64", Value(std::int64_t{-2}), Msg({0x0C, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"uint64", Value(std::uint64_t{1}), Msg({0x0D, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"float32", Value(1.0f), Msg({0x0E, 0x00, 0x00, 0x80, 0x3F})},
        {"float64", Value(1.0), Msg({0x0F, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F})},
        {"date 1980 UTC", Value(epoch), Msg({0x10, 0, 0, 0, 0})},
        {"date one second before", Value(DateTime(epoch.ticks - DateTime::TicksPerSecond, DateTimeKind::Utc)),
         Msg({0x10, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"date local", Value(DateTime::FromParts(1980, 1, 1, 1, 0, 1, DateTimeKind::Local)), Msg({0x10, 1, 0, 0, 0})},
        {"vector2", Value(Vector2{1, 2}), Msg({0x11, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40})},
        {"vector3", Value(Vector3{1, 2, -2}), Msg({0x12, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0xC0})},
        {"vector4", Value(Vector4{0, 0, 0, 1}), Msg({0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F})},
        {"colour", Value(Color{1, 0.5f, 0, 1}), Msg({0x14, 0xFF, 0x7F, 0x00, 0xFF})},
        {"colour out of range keeps low bits", Value(Color{2, -1, 0, 0}), Msg({0x14, 0xFE, 0x01, 0x00, 0x00})},
        {"colour32", Value(Color32{1, 2, 3, 4}), Msg({0x15, 1, 2, 3, 4})},
        {"rect", Value(Rect{1, 0, 0, 2}), Msg({0x16, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {"rotation", Value(Quaternion{0, 0, 0, 1}),
         Msg({0x17, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F})},
        {"bounding box writes the full size", Value(Bounds{{1, 0, 0}, {0, 0, 1}}),
         Msg({0x17, 0x00, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40})},
        {"empty string", Value(u""), Msg({0x20})},
        {"ascii string", Value(u"ab"), Msg({0x22, 0x61, 0x62})},
        {"two-byte unit", Value(u"\u00E9"), Msg({0x41, 0xC3, 0xA9})},
        {"three-byte unit", Value(u"\u20AC"), Msg({0x41, 0xE2, 0x82, 0xAC})},
        {"surrogate pair as two halves", Value(u"\U0001F600"), Msg({0x42, 0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80})},
        {"unpaired surrogate", Value(std::u16string(1, char16_t(0xDC00))), Msg({0x41, 0xED, 0xB0, 0x80})},
        {"non-ascii after ascii", Value(u"a\u00E9"), Msg({0x42, 0x61, 0xC3, 0xA9})},
        {"16 units take the two-byte head", Value(u"abcdefghijklmnop"),
         Msg({0x30, 0x10, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'})},
        {"table", [] { Value t = Value::NewTable(); t.table().set(u"a", 1); return t; }(),
         Msg({0xC1, 0x21, 0x61, 0x07, 0x01})},
        {"list", ListOf({1, u"x"}), Msg({0x82, 0x07, 0x01, 0x21, 0x78})},
        {"repeated string", ListOf({u"ab", u"ab"}), Msg({0x82, 0x22, 0x61, 0x62, 0x1C, 0x00})},
        {"empty string never referred to", ListOf({u"", u""}), Msg({0x82, 0x20, 0x20})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BinMsg::Encode(c.value), c.bytes);
        // Only the kind is compared, because some rows do not come back equal: colours are cut to
        // a byte per channel, and a UTC date returns as local time.
        EXPECT_EQ(BinMsg::Decode(c.bytes).kind(), c.value.kind());
    }
}

TEST_F(BinMsgTest, DecodedScalarsMatchTheirSource) {
    const std::vector<Value> values = {
        Value(std::uint8_t{7}), Value(u'\u00E9'), Value(std::int16_t{-300}), Value(std::uint16_t{65535}),
        Value(-32769), Value(2147483647), Value(std::uint32_t{4000000000u}), Value(std::int64_t{-9}),
        Value(std::uint64_t{18000000000000000000ull}), Value(3.5f), Value(-0.1), Value(Vector3{1, 2, 3}),
        Value(Color32{9, 8, 7, 6}), Value(Rect{1, 2, 3, 4}), Value(Quaternion{0.5f, 0.5f, 0.5f, 0.5f}),
        Value(Bounds{{1, 2, 3}, {0.5f, 1.5f, 2}}), Value(u"\U0001F600x"), Value(std::u16string(1, char16_t(0xD800))),
    };
    // These kinds lose nothing on the way, so full equality is required, even for a lone surrogate
    // that is not valid Unicode text.
    for (const Value& v : values) {
        SCOPED_TRACE(Value::KindName(v.kind()));
        EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(v)), v);
    }
}

TEST_F(BinMsgTest, DatesAreWrittenFromUtcAndReadBackAsLocalTime) {
    const DateTime utc = DateTime::FromParts(1980, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // Midnight UTC is stored as zero seconds and read back in the fixture's zone, one hour ahead.
    // The hour is therefore 1, while converting to universal time gives the original again.
    const Value back = BinMsg::Decode(BinMsg::Encode(Value(utc)));
    const DateTime& d = back.get<DateTime>();
    EXPECT_EQ(d.kind, DateTimeKind::Local);
    EXPECT_EQ(d.Hour(), 1);
    EXPECT_EQ(d.ToUniversalTime(), utc);

    // A local date with whole seconds survives unchanged, because the conversion to UTC on writing
    // is undone on reading.
    const DateTime local = DateTime::FromParts(2024, 7, 1, 12, 30, 15, DateTimeKind::Local);
    EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(Value(local))).get<DateTime>(), local);

    // Sub-second parts are cut toward zero.
    const DateTime fraction(utc.ticks + DateTime::TicksPerSecond * 3 / 2, DateTimeKind::Utc);
    // One and a half seconds after the epoch is stored as 1, so a fraction of a second does not
    // survive encoding.
    EXPECT_EQ(BinMsg::Encode(Value(fraction)), Msg({0x10, 1, 0, 0, 0}));
}

TEST_F(BinMsgTest, CountFormsAtTheirBoundaries) {
    struct Case {
        std::size_t n;
        Bytes head;
    };
    // A count sits in the low five bits of the head byte, with one, two or three more bytes when
    // it grows. Up to 15 fits the head alone. The next form holds 11 bits, but its all-ones value
    // 2047 already takes the longer form, and 262143 does the same with 18 bits. Both sides of
    // each step are listed, since an error of one would show only there.
    const std::vector<Case> cases = {
        {15, {0x8F}},
        {16, {0x90, 0x10}},
        {2046, {0x97, 0xFE}},
        {2047, {0x98, 0x07, 0xFF}},
        {262142, {0x9B, 0xFF, 0xFE}},
        {262143, {0x9C, 0x03, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The list holds default values, which are nulls of one byte each. The message size is
        // therefore the header, the head and exactly n bytes.
        auto list = std::make_shared<List>(c.n);
        const Bytes bytes = BinMsg::Encode(Value(list));
        ASSERT_EQ(bytes.size(), 6 + c.head.size() + c.n);
        EXPECT_EQ(Bytes(bytes.begin() + 6, bytes.begin() + 6 + static_cast<long>(c.head.size())), c.head);
        EXPECT_EQ(BinMsg::Decode(bytes).list().size(), c.n);
    }
}

TEST_F(BinMsgTest, StringReferencesSwitchToTheTwoByteFormAt1024) {
    auto list = std::make_shared<List>();
    // These are 1025 different strings, numbered 0 to 1024 in the order they are first written.
    // The three repeats that follow sit on either side of the limit and at the start.
    for (int i = 0; i <= 1024; ++i) list->push_back(Value("s" + std::to_string(i)));
    list->push_back(Value(u"s1023"));
    list->push_back(Value(u"s1024"));
    list->push_back(Value(u"s0"));
    const Bytes bytes = BinMsg::Encode(Value(list));
    // The hint is the number of entered strings divided by 256: 1025 >> 8 = 4. Repeats do not add
    // to it.
    EXPECT_EQ(bytes[0], 1025 >> 8);
    // Index 1023 is 3 · 256 + 255, which still fits the short form with its two upper bits in the
    // tag: 0x1F, 0xFF. Index 1024 takes tag 0x1B and two little-endian bytes, 0x00, 0x04. Index 0
    // returns to the short form, so the choice depends on the index and not on how full the table
    // is.
    EXPECT_EQ(Tail(bytes, bytes.size() - 7), (Bytes{0x1F, 0xFF, 0x1B, 0x00, 0x04, 0x1C, 0x00}));
    EXPECT_EQ(BinMsg::Decode(bytes), Value(list));
}

TEST_F(BinMsgTest, OnlyStringsOfOneTo255UnitsAreReferredTo) {
    const std::u16string u255(255, u'x'), u256(256, u'y');
    const Bytes bytes = BinMsg::Encode(ListOf({u255, u255, u256, u256}));
    // 255 units: full, then a reference; 256 units: full twice.
    EXPECT_EQ(bytes.size(), 6 + 1 + (2 + 255) + 2 + 2 * (2 + 256));
    // This skips the header, the list head and the first string's 257 bytes, landing on the tag of
    // the reference that replaces its repeat.
    EXPECT_EQ(bytes[6 + 1 + 257], 0x1C);
    EXPECT_EQ(BinMsg::Decode(bytes), ListOf({u255, u255, u256, u256}));
}

TEST_F(BinMsgTest, StringTableStopsAt65536Entries) {
    auto list = std::make_shared<List>();
    // One string more than the table holds, so indices 0 to 65535 are taken and k65536 is left
    // out.
    for (int i = 0; i < 65537; ++i) list->push_back(Value(u"k" + Utf8ToUtf16(std::to_string(i))));
    list->push_back(Value(u"k65535"));  // the last entered string: reference 65535
    list->push_back(Value(u"k65536"));  // never entered: written in full
    const Bytes bytes = BinMsg::Encode(Value(list));
    // 65536 >> 8 would be 256, which does not fit a byte, so the hint stays at 255.
    EXPECT_EQ(bytes[0], 0xFF);
    // The last ten bytes are a three-byte reference to entry 65535, then k65536 written out again
    // as a head byte and six characters.
    EXPECT_EQ(Tail(bytes, bytes.size() - 10), (Bytes{0x1B, 0xFF, 0xFF, 0x26, 'k', '6', '5', '5', '3', '6'}));
    EXPECT_EQ(BinMsg::Decode(bytes), Value(list));
}

TEST_F(BinMsgTest, ArraysUseTheirSubCodes) {
    // The cases pin three layouts. Bytes, floats, vectors and colours are packed without a tag per
    // item, while strings, int32 and most other kinds keep their tags behind the element type
    // code. An array of higher rank puts its first dimension in the head and writes the others as
    // int32 values before the element type: 2×3 gives 0x62, 0x21, then 3. Queues are written from
    // front to back and stacks from bottom to top.
    const Value v2 = ArrayOf(Value::Kind::Vector2, {Vector2{1, 0}});
    const std::vector<ByteCase> cases = {
        {"bool", ArrayOf(Value::Kind::Bool, {true, false}), Msg({0x62, 0x01, 0x01, 0x02})},
        {"byte", ArrayOf(Value::Kind::Byte, {std::uint8_t{1}, std::uint8_t{255}}), Msg({0x62, 0x03, 0x01, 0xFF})},
        {"int32", ArrayOf(Value::Kind::Int32, {-5, 300, 7}), Msg({0x63, 0x09, 0x08, 0xFB, 0xFF, 0x08, 0x2C, 0x01, 0x07, 0x07})},
        {"float32", ArrayOf(Value::Kind::Float32, {1.0f}), Msg({0x61, 0x0E, 0, 0, 0x80, 0x3F})},
        {"vector2", v2, Msg({0x61, 0x11, 0, 0, 0x80, 0x3F, 0, 0, 0, 0})},
        {"vector3", ArrayOf(Value::Kind::Vector3, {Vector3{0, 0, 1}}), Msg({0x61, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F})},
        {"vector4", ArrayOf(Value::Kind::Vector4, {Vector4{}}), Msg({0x61, 0x13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"colour", ArrayOf(Value::Kind::Color, {Color{1, 0, 0, 1}}), Msg({0x61, 0x14, 0xFF, 0x00, 0x00, 0xFF})},
        {"colour32", ArrayOf(Value::Kind::Color32, {Color32{1, 2, 3, 4}}), Msg({0x61, 0x15, 1, 2, 3, 4})},
        {"string", ArrayOf(Value::Kind::String, {u"a", Value(), u"a"}), Msg({0x63, 0x30, 0x21, 0x61, 0x00, 0x1C, 0x00})},
        {"any", Value(Array::Make(TypeDesc::Any(), {1, u"x"})), Msg({0x62, 0x00, 0x07, 0x01, 0x21, 0x78})},
        {"int64 as type code and tagged items", ArrayOf(Value::Kind::Int64, {std::int64_t{1}}),
         Msg({0x61, 0x0C, 0x0C, 1, 0, 0, 0, 0, 0, 0, 0})},
        {"uint32", ArrayOf(Value::Kind::UInt32, {std::uint32_t{5}}), Msg({0x61, 0x0B, 0x0A, 0x05, 0x00})},
        {"rotation", ArrayOf(Value::Kind::Quaternion, {Quaternion{}}),
         Msg({0x61, 0x17, 0x01, 0x17, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F})},
        {"bounding box", ArrayOf(Value::Kind::Bounds, {Bounds{}}),
         Msg({0x61, 0x17, 0x00, 0x17, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"table", ArrayOf(Value::Kind::Table, {Value()}), Msg({0x61, 0x31, 0x00})},
        {"list", ArrayOf(Value::Kind::List, {ListOf({})}), Msg({0x61, 0x34, 0x80})},
        {"array of int32 arrays", Value(Array::Make(TypeDesc::ArrayOf(TypeDesc::Of(Value::Kind::Int32)),
                                                    {ArrayOf(Value::Kind::Int32, {1})})),
         Msg({0x61, 0x38, 0x09, 0x61, 0x09, 0x07, 0x01})},
        {"two dimensions", Value(std::make_shared<Array>(TypeDesc::Of(Value::Kind::Int32), std::vector<std::int32_t>{2, 3},
                                                         std::vector<Value>{1, 2, 3, 4, 5, 6})),
         Msg({0x62, 0x21, 0x07, 0x03, 0x09, 0x07, 1, 0x07, 2, 0x07, 3, 0x07, 4, 0x07, 5, 0x07, 6})},
        {"queue", [] { auto q = std::make_shared<Queue>(); q->Enqueue(1); q->Enqueue(2); return Value(q); }(),
         Msg({0x62, 0x27, 0x07, 0x01, 0x07, 0x02})},
        {"stack", [] { auto s = std::make_shared<Stack>(); s->Push(1); s->Push(2); s->Push(3); return Value(s); }(),
         Msg({0x63, 0x28, 0x07, 0x01, 0x07, 0x02, 0x07, 0x03})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BinMsg::Encode(c.value), c.bytes);
        // Unlike the scalar table, these rows must come back fully equal; the colour row manages
        // it because its channels are exactly 0 or 1.
        EXPECT_EQ(BinMsg::Decode(c.bytes), c.value);
    }
}

TEST_F(BinMsgTest, PackedArraysDecodeBackToTheirElementTypes) {
    const Value colours = ArrayOf(Value::Kind::Color, {Color{0.1f, 0.5f, 1.0f, 0.999f}});
    const Value back = BinMsg::Decode(BinMsg::Encode(colours));
    ASSERT_EQ(back.array().elementType, TypeDesc::Of(Value::Kind::Color));
    // Channels are multiplied by 255 and cut, not rounded: 0.1 gives 25.5 and so 25, and 0.999
    // gives 254.7 and so 254. They come back as those bytes divided by 255.
    EXPECT_EQ(back.array().items[0], Value(Color{25 / 255.0f, 127 / 255.0f, 1.0f, 254 / 255.0f}));

    // A byte array moves the position past its bytes; the next value reads correctly.
    const Value list = ListOf({ArrayOf(Value::Kind::Byte, {std::uint8_t{9}, std::uint8_t{8}}), -5,
                               ArrayOf(Value::Kind::Int32, {-5}), u"end"});
    // If the byte array left the read position in the wrong place, the −5 after it would be read
    // from the middle of other data.
    EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(list)), list);
}

TEST_F(BinMsgTest, ArraysOfTaggedElementTypesRoundTrip) {
    auto stack = std::make_shared<Stack>();
    stack->Push(1);
    auto queue = std::make_shared<Queue>();
    queue->Enqueue(u"q");
    const std::vector<Value> arrays = {
        ArrayOf(Value::Kind::Char, {u'a', u'\u00E9'}),
        ArrayOf(Value::Kind::Int16, {std::int16_t{-1}}),
        ArrayOf(Value::Kind::UInt16, {std::uint16_t{7}}),
        ArrayOf(Value::Kind::UInt64, {std::uint64_t{1} << 63}),
        ArrayOf(Value::Kind::Float64, {0.25, -1e300}),
        ArrayOf(Value::Kind::DateTime, {DateTime::FromParts(2001, 9, 9, 1, 46, 40, DateTimeKind::Local)}),
        ArrayOf(Value::Kind::Rect, {Rect{1, 2, 3, 4}}),
        ArrayOf(Value::Kind::Stack, {Value(stack), Value()}),
        ArrayOf(Value::Kind::Queue, {Value(queue)}),
        ArrayOf(Value::Kind::Array, {}),
        Value(Array::Make(TypeDesc::ArrayOf(TypeDesc::ArrayOf(TypeDesc::Of(Value::Kind::String)), 2), {Value()})),
        Value(Array::Make(TypeDesc::Of(Value::Kind::String), {})),
    };
    for (std::size_t i = 0; i < arrays.size(); ++i) {
        SCOPED_TRACE(i);
        const Value& a = arrays[i];
        // The array of arrays built from a bare kind lacks an element type, so it is refused on
        // encoding even though it is empty. The other rows have a complete type and must round
        // trip.
        if (a.array().elementType.kind == Value::Kind::Array && !a.array().elementType.element) {
            EXPECT_THROW(BinMsg::Encode(a), EncodeError);  // an array type without its element type
            continue;
        }
        EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(a)), a);
    }
}

TEST_F(BinMsgTest, HigherRankArraysRoundTripInRowOrder) {
    std::vector<Value> items;
    // The items are numbered in storage order, so a value read back also tells which position it
    // came from.
    for (int i = 0; i < 24; ++i) items.push_back(Value(static_cast<double>(i)));
    const Value a3(std::make_shared<Array>(TypeDesc::Of(Value::Kind::Float64), std::vector<std::int32_t>{2, 3, 4}, items));
    const Value a4(std::make_shared<Array>(TypeDesc::Any(), std::vector<std::int32_t>{1, 2, 3, 4}, items));
    const Bytes b3 = BinMsg::Encode(a3);
    // The first dimension, 2, is in the head byte. Sub-code 0x22 marks three dimensions, and 3 and
    // 4 follow as int32 values. The byte after that, at index 12, is the element type code.
    EXPECT_EQ(Bytes(b3.begin() + 6, b3.begin() + 12), (Bytes{0x62, 0x22, 0x07, 0x03, 0x07, 0x04}));
    EXPECT_EQ(b3[12], 0x0F);
    const Value back = BinMsg::Decode(b3);
    EXPECT_EQ(back, a3);
    // The last dimension runs fastest: 1 · 12 + 2 · 4 + 3 = 23, the last of the 24 items.
    EXPECT_EQ(back.array().items[back.array().indexOf({1, 2, 3})], Value(23.0));
    EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(a4)), a4);
}

TEST_F(BinMsgTest, EmptyArraysWithTheirZeroInALaterDimensionRoundTrip) {
    // Each array ends the message, so its leading dimensions alone would exceed the bytes left.
    for (const auto& dims : {std::vector<std::int32_t>{1, 64, 0}, std::vector<std::int32_t>{3, 2, 0, 0},
                             std::vector<std::int32_t>{200, 0}, std::vector<std::int32_t>{0, 1000, 1000}}) {
        // A zero in one dimension makes the whole array empty, so no items are passed, however
        // large the other dimensions are.
        const Value a(std::make_shared<Array>(TypeDesc::Any(), dims, std::vector<Value>{}));
        const Bytes bytes = BinMsg::Encode(a);
        EXPECT_EQ(BinMsg::Decode(bytes), a) << dims.size() << "-dimensional, first " << dims[0];
    }
    // Dimensions that demand more elements than the data can hold still fail, also when their
    // product would wrap.
    EXPECT_THROW(BinMsg::Decode(Msg({0x62, 0x22, 0x07, 0x02, 0x07, 0x02, 0x00, 0x00})), DecodeError);
    // Four dimensions, the first about 2^24 and the others 2^31 − 1, multiply to about 2^117. In
    // 64 bits that would wrap to some other number, so the limit has to hold before or during the
    // multiplication.
    EXPECT_THROW(BinMsg::Decode(Msg({0x7C, 0xFF, 0xFF, 0xFF, 0x23, 0x09, 0xFF, 0xFF, 0xFF, 0x7F, 0x09, 0xFF, 0xFF,
                                     0xFF, 0x7F, 0x09, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})),
                 DecodeError);
}

TEST_F(BinMsgTest, StackKeepsItsTopAndQueueItsFront) {
    auto s = std::make_shared<Stack>();
    for (int i = 1; i <= 3; ++i) s->Push(i);
    auto q = std::make_shared<Queue>();
    for (int i = 1; i <= 3; ++i) q->Enqueue(i);
    // If a stack were refilled in the wrong order, its bottom would come out as its top. Both
    // containers are pushed 1 to 3, so Peek must give 3 for the stack and 1 for the queue.
    const Value back = BinMsg::Decode(BinMsg::Encode(ListOf({s, q})));
    EXPECT_EQ(back.list()[0].stack().Peek(), Value(3));
    EXPECT_EQ(back.list()[1].queue().Peek(), Value(1));
}

TEST_F(BinMsgTest, ClassObjectsAreNumberedAfterTheirFieldsAndReferredBack) {
    auto inner = std::make_shared<Level>();
    inner->id = 2;
    inner->name = u"b";
    auto outer = std::make_shared<Level>();
    outer->id = 1;
    outer->name = u"a";
    outer->next = inner;
    // An object gets its number once its fields are written. The nested inner object finishes
    // first and becomes 0, and outer becomes 1. Strings are numbered as they first appear: module
    // 0, type name 1, id 2, name 3, "a" 4, next 5. That is why the nested object refers to its
    // module, type and field names instead of repeating them. Renaming a class or field, or
    // changing their order, changes these bytes.
    const Bytes bytes = BinMsg::Encode(ListOf({outer, inner, outer}));
    // clang-format off
    const Bytes expected = Msg({
        0x83,
        0x19, 0x2F, 'A','s','s','e','m','b','l','y','-','C','S','h','a','r','p',
              0x2A, 'G','a','m','e','.','L','e','v','e','l', 0x07, 0x03,
              0x22, 'i','d', 0x07, 0x01,
              0x24, 'n','a','m','e', 0x21, 'a',
              0x24, 'n','e','x','t',
              0x19, 0x1C, 0x00, 0x1C, 0x01, 0x07, 0x03,
                    0x1C, 0x02, 0x07, 0x02, 0x1C, 0x03, 0x21, 'b', 0x1C, 0x05, 0x00,
        0x18, 0x07, 0x00,   // inner: object 0
        0x18, 0x07, 0x01,   // outer: object 1
    });
    // clang-format on
    EXPECT_EQ(bytes, expected);
    const Value back = BinMsg::Decode(bytes);
    const auto& items = back.list();
    auto o = std::dynamic_pointer_cast<Level>(items[0].get<ObjectPtr>());
    ASSERT_TRUE(o && o->next);
    EXPECT_EQ(o->name, u"a");
    EXPECT_EQ(o->next->id, 2);
    // Pointers are compared, not contents, since a reference must give back the same object rather
    // than an equal copy.
    EXPECT_EQ(items[1].get<ObjectPtr>(), ObjectPtr(o->next));
    EXPECT_EQ(items[2].get<ObjectPtr>(), items[0].get<ObjectPtr>());
}

TEST_F(BinMsgTest, ArrayOfAClassTypeWritesModuleAndTypeName) {
    auto l = std::make_shared<Level>();
    // The second item is null, which a class array accepts, while an array of a value type refuses
    // it.
    const Value a(Array::Make(TypeDesc::Class(LevelClass()), {Value(l), Value()}));
    const Bytes bytes = BinMsg::Encode(a);
    EXPECT_EQ(bytes[6], 0x62);
    EXPECT_EQ(bytes[7], 0x1F);
    EXPECT_EQ(BinMsg::Decode(bytes), a);
}

TEST_F(BinMsgTest, DeepMixedTreesRoundTrip) {
    // The fixed seed repeats the same number sequence on every run, so a failing round can be
    // reproduced.
    std::mt19937 rng(12345);
    std::function<Value(int)> make = [&](int depth) -> Value {
        // Beyond depth 6 only picks 0 to 11 are possible. None of those calls make again, which is
        // what ends the recursion.
        const int pick = static_cast<int>(rng() % (depth > 6 ? 12 : 17));
        switch (pick) {
            case 0: return Value();
            case 1: return Value(rng() % 2 == 0);
            case 2: return Value(static_cast<std::int32_t>(rng()));
            // The range −35000 to 34999 crosses the limits of the one-byte and two-byte int32
            // forms on both sides.
            case 3: return Value(static_cast<std::int32_t>(rng() % 70000) - 35000);
            case 4: return Value(static_cast<float>(rng() % 1000) / 8);
            case 5: return Value(static_cast<double>(rng()) / 3);
            // With only 40 different names the same strings keep returning, as values and as table
            // keys, so references are used a lot.
            case 6: return Value(u"key" + Utf8ToUtf16(std::to_string(rng() % 40)));
            case 7: return Value(u"\u00E9t\u00E9 \U0001F600 " + Utf8ToUtf16(std::to_string(rng() % 5)));
            case 8: return Value(static_cast<std::int64_t>(rng()) << 20);
            // The date is local and has whole seconds, or it would not compare equal after
            // decoding. Days stop at 28 to be valid in any month, and the years stay inside the
            // range the format can hold.
            case 9: return Value(DateTime::FromParts(1990 + static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 12), 1 + static_cast<int>(rng() % 28), 12, 0, static_cast<int>(rng() % 60), DateTimeKind::Local));
            case 10: return Value(Vector3{1, static_cast<float>(rng() % 9), 3});
            case 11: return ArrayOf(Value::Kind::String, {u"a", u"key1", Value()});
            case 12:
            case 13: {
                Value t = Value::NewTable();
                const int n = static_cast<int>(rng() % 12);
                // Keys may repeat within a table. A later one then replaces the earlier value, so
                // the table can end up with fewer than n entries.
                for (int i = 0; i < n; ++i) t.table().set(Value(u"key" + Utf8ToUtf16(std::to_string(rng() % 40))), make(depth + 1));
                return t;
            }
            case 14: {
                auto l = std::make_shared<List>();
                const int n = static_cast<int>(rng() % 10);
                for (int i = 0; i < n; ++i) l->push_back(make(depth + 1));
                return Value(l);
            }
            case 15: {
                std::vector<Value> items;
                for (int i = 0; i < 5; ++i) items.push_back(make(depth + 1));
                return Value(Array::Make(TypeDesc::Any(), std::move(items)));
            }
            default: {
                auto s = std::make_shared<Stack>();
                s->Push(make(depth + 1));
                return Value(s);
            }
        }
    };
    for (int round = 0; round < 30; ++round) {
        Value tree = Value::NewTable();
        for (int i = 0; i < 20; ++i) tree.table().set(Value(u"root" + Utf8ToUtf16(std::to_string(i))), make(0));
        const Bytes bytes = BinMsg::Encode(tree);
        const Value back = BinMsg::Decode(bytes);
        ASSERT_EQ(back, tree) << "round " << round;
        // Encoding the decoded tree must give identical bytes, which also catches a lost key order
        // or a changed number type that equality might let through.
        ASSERT_EQ(BinMsg::Encode(back), bytes);
    }
}

TEST_F(BinMsgTest, TablesKeepOrderAndLaterKeysReplaceEarlierOnes) {
    // {"b": 1, "a": 2, "b": 3}
    const Value t = BinMsg::Decode(Msg({0xC3, 0x21, 'b', 0x07, 1, 0x21, 'a', 0x07, 2, 0x1C, 0x00, 0x07, 3}));
    ASSERT_EQ(t.table().size(), 2u);
    EXPECT_EQ(t.table().begin()->first, Value(u"b"));
    EXPECT_EQ(t.table().get(u"b"), Value(3));
}

TEST_F(BinMsgTest, UnassignedCodesReadAsNull) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"tag 26", Msg({0x1A})},
        {"kind 0xA0", Msg({0xA5})},
        {"kind 0xE0", Msg({0xE0})},
        {"sub-code 36", Msg({0x61, 36, 0x07, 0x01})},
        {"sub-code 47", Msg({0x61, 47})},
        {"bounding-box sub-byte 2", Msg({0x17, 0x02})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The bytes after an unassigned code may remain unread here, because whatever follows the
        // top-level value is ignored.
        EXPECT_TRUE(BinMsg::Decode(bytes).isNull());
    }
    // The rest is read from where the null ended.
    EXPECT_EQ(BinMsg::Decode(Msg({0x82, 0x1A, 0x07, 0x05})), ListOf({Value(), 5}));
}

TEST_F(BinMsgTest, ShortDataDecodeToNullAndTrailingBytesAreIgnored) {
    EXPECT_TRUE(BinMsg::Decode({}).isNull());
    // A header with no value after it reads as null and not as damage, and an empty buffer does
    // the same.
    EXPECT_TRUE(BinMsg::Decode(Bytes{0, 0, 0, 0, 0, 0}).isNull());
    EXPECT_EQ(BinMsg::Decode(Msg({0x07, 0x05, 0xFF, 0xFF})), Value(5));
}

TEST_F(BinMsgTest, DamagedInputRaisesDecodeErrors) {
    Bytes deep = Msg({});
    // Each byte opens a list of one item, giving 100,000 levels. A depth limit has to stop the
    // decoder before the call stack runs out.
    for (int i = 0; i < 100000; ++i) deep.push_back(0x81);
    deep.push_back(0x00);
    // Nested lists that each claim nearly all the bytes left: no level may reserve for its claim.
    Bytes greedy = Msg({});
    for (int level = 0; level < 250; ++level) {
        const std::uint32_t n = 1'000'000;
        // This writes the four-byte count form by hand: the top bits of the count share the head
        // byte, and three bytes follow in big-endian order.
        for (std::uint8_t b : {std::uint8_t(0x9C | (n >> 24)), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)}) greedy.push_back(b);
    }
    // The million zero bytes at the end make each count plausible by itself, so comparing it with
    // the bytes left does not reject it. Reserving that many values on each of up to 250 levels
    // would use up the memory.
    greedy.resize(greedy.size() + 1'000'000, 0x00);
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"nested greedy counts", greedy},
        {"truncated int32", Msg({0x09, 0x01, 0x02})},
        {"truncated float64", Msg({0x0F, 0, 0, 0})},
        {"truncated string", Msg({0x25, 'a', 'b'})},
        {"truncated count", Msg({0x9C, 0x03})},
        {"huge list count", Msg({0x9F, 0xFF, 0xFF, 0xFF, 0x00})},
        {"huge table count", Msg({0xD8, 0xFF, 0xFF, 0x00, 0x00})},
        {"huge array count", Msg({0x7F, 0xFF, 0xFF, 0xFF, 0x03, 0x00})},
        {"huge second dimension", Msg({0x62, 0x21, 0x09, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})},
        {"negative dimension", Msg({0x61, 0x21, 0x08, 0xFF, 0xFF, 0x00})},
        {"deep nesting", deep},
        {"string reference never entered", Msg({0x1C, 0x05})},
        {"long string reference never entered", Msg({0x1B, 0x00, 0x04})},
        {"object reference never entered", Msg({0x18, 0x07, 0x00})},
        {"object reference not an int32", Msg({0x18, 0x00})},
        {"ascii string with a high byte", Msg({0x21, 0x80})},
        {"bad utf-8 lead", Msg({0x41, 0xFF})},
        {"bad utf-8 continuation", Msg({0x41, 0xC3, 0x41})},
        {"truncated utf-8", Msg({0x41, 0xE2, 0x82})},
        {"four-byte utf-8", Msg({0x41, 0xF0, 0x9F, 0x98, 0x80})},
        {"unknown array type code", Msg({0x61, 0x02, 0x00})},
        {"typed array with a foreign item", Msg({0x61, 0x0C, 0x07, 0x01})},
        {"value-type array with a null item", Msg({0x61, 0x0C, 0x00})},
        {"string array with a number", Msg({0x61, 0x30, 0x07, 0x01})},
        {"int32 array with a foreign tag", Msg({0x61, 0x09, 0x0E, 0, 0, 0, 0})},
        {"unregistered class", Msg({0x19, 0x21, 'M', 0x21, 'X', 0x07, 0x00})},
        {"class name not a string", Msg({0x19, 0x07, 0x01, 0x21, 'X', 0x07, 0x00})},
        {"unknown field",
         Msg({0x19, 0x2F, 'A','s','s','e','m','b','l','y','-','C','S','h','a','r','p',
              0x2A, 'G','a','m','e','.','L','e','v','e','l', 0x07, 0x01, 0x21, 'z', 0x07, 0x01})},
        {"field of the wrong kind",
         Msg({0x19, 0x2F, 'A','s','s','e','m','b','l','y','-','C','S','h','a','r','p',
              0x2A, 'G','a','m','e','.','L','e','v','e','l', 0x07, 0x01, 0x22, 'i', 'd', 0x21, 'x'})},
        {"huge field count",
         Msg({0x19, 0x2F, 'A','s','s','e','m','b','l','y','-','C','S','h','a','r','p',
              0x2A, 'G','a','m','e','.','L','e','v','e','l', 0x09, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // The exception type matters as much as the failure: running out of memory or reading past
        // the end would not count as a DecodeError.
        EXPECT_THROW(BinMsg::Decode(bytes), DecodeError);
    }
}

TEST_F(BinMsgTest, EveryTruncationAndByteFlipOfAValidMessageFailsCleanly) {
    Value tree = Value::NewTable();
    tree.table().set(u"name", u"\u00E9cole");
    // The contents mix number widths, text beyond ASCII, a typed array and a repeat of the key
    // "name", so cuts and flips also hit references. The shared level adds an object reference.
    tree.table().set(u"list", ListOf({1, 70000, std::int64_t{5}, 2.5, u"name", ArrayOf(Value::Kind::Int32, {1, -1})}));
    auto level = std::make_shared<Level>();
    level->name = u"lvl";
    tree.table().set(u"obj", ListOf({level, level}));
    const Bytes bytes = BinMsg::Encode(tree);
    // Starts at 7 because the header alone is a valid null message. From there on each shorter
    // prefix ends inside the outer table and must be refused.
    for (std::size_t n = 7; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_THROW(BinMsg::Decode(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n))), DecodeError);
    }
    // Starts behind the header, so only the bytes of the value itself are damaged.
    for (std::size_t i = 6; i < bytes.size(); ++i) {
        for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
            Bytes damaged = bytes;
            damaged[i] ^= flip;
            // A flipped byte may still form a valid message, so a normal result and a DecodeError
            // are both accepted. Any other exception leaves the loop and fails the test.
            try {
                (void)BinMsg::Decode(damaged);
            } catch (const DecodeError&) {
            }
        }
    }
}

TEST_F(BinMsgTest, EncoderRefusesWhatTheFormatCannotHold) {
    auto self = std::make_shared<Level>();
    self->next = self;
    auto a = std::make_shared<Level>();
    auto b = std::make_shared<Level>();
    a->next = b;
    b->next = a;
    Value loop = Value::NewTable();
    loop.table().set(u"me", loop);
    // Declared locally and not registered, so there is no class name to write for it.
    struct Unregistered : ClassObject {};
    // One null item, because five dimensions of 1 make a single element. The array is consistent
    // and fails only for its number of dimensions.
    std::vector<Value> five(1);
    // The largest count form has 26 bits, so 2^26 is the first value that does not fit; the zero
    // as second dimension saves allocating the items. Dates are signed 32-bit seconds around 1980,
    // which reach about 68 years either way and so leave out 2050 and 1900. The cyclic values must
    // be detected, since following them would not end.
    const std::vector<std::pair<const char*, Value>> cases = {
        {"count of 2^26", Value(std::make_shared<Array>(TypeDesc::Any(), std::vector<std::int32_t>{1 << 26, 0},
                                                        std::vector<Value>{}))},
        {"date after 2048", Value(DateTime::FromParts(2050, 1, 1, 0, 0, 0, DateTimeKind::Utc))},
        {"date before 1912", Value(DateTime::FromParts(1900, 1, 1, 0, 0, 0, DateTimeKind::Utc))},
        {"five dimensions", Value(std::make_shared<Array>(TypeDesc::Any(), std::vector<std::int32_t>{1, 1, 1, 1, 1}, five))},
        {"item of another type", ArrayOf(Value::Kind::Int32, {u"x"})},
        {"null in a value-type array", ArrayOf(Value::Kind::Float32, {Value()})},
        {"object that contains itself", Value(self)},
        {"objects that contain each other", Value(a)},
        {"table that contains itself", loop},
        {"unregistered class", Value(ObjectPtr(std::make_shared<Unregistered>()))},
    };
    for (const auto& [name, value] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THROW(BinMsg::Encode(value), EncodeError);
    }
    // The shared pointers in these cycles keep one another alive, so they have to be cut by hand.
    // One link is enough for the pair a and b.
    loop.table().clear();  // break the cycle for the leak checker
    self->next.reset();
    b->next.reset();
}

TEST_F(BinMsgTest, NestingUpToTheLimitRoundTrips) {
    Value v = Value(1);
    // Wraps the number in exactly MaxDepth lists, the deepest nesting that both directions must
    // accept. One more list around it is then refused by the encoder.
    for (int i = 0; i < BinMsg::MaxDepth; ++i) v = ListOf({v});
    const Bytes bytes = BinMsg::Encode(v);
    EXPECT_EQ(BinMsg::Decode(bytes), v);
    EXPECT_THROW(BinMsg::Encode(ListOf({v})), EncodeError);
}

TEST_F(BinMsgTest, HeaderCarriesTableSizeHints) {
    auto list = std::make_shared<List>();
    for (int i = 0; i < 600; ++i) list->push_back(Value("s" + std::to_string(i)));
    // Each object is created separately. One object added 300 times would be entered once and then
    // referred to, which would leave the hint at zero.
    for (int i = 0; i < 300; ++i) list->push_back(Value(ObjectPtr(std::make_shared<Level>())));
    const Bytes bytes = BinMsg::Encode(Value(list));
    // The class and field names add five strings to the 600, but 605 >> 8 is still 2. The 300
    // objects give 300 >> 8 = 1.
    EXPECT_EQ(bytes[0], 600 >> 8);
    EXPECT_EQ(bytes[1], 300 >> 8);
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 6), Bytes(4, 0));
}

TEST_F(BinMsgTest, BigContainersInsideBigContainersRoundTrip) {
    // Lists and tables past the first reservation, nested in one another, so that the room each draws
    // ahead is handed on and back correctly.
    auto outer = std::make_shared<List>();
    for (int i = 0; i < 3; ++i) {
        auto table = std::make_shared<Table>();
        // Adding i · 1000 keeps the keys of the three tables apart, so entries that ended up in
        // the wrong table would make the comparison fail.
        for (int k = 0; k < 700; ++k) table->set(Value(i * 1000 + k), Value(k % 2 == 0));
        auto inner = std::make_shared<List>();
        for (int k = 0; k < 5000; ++k) inner->push_back(Value(k));
        outer->push_back(Value(table));
        outer->push_back(Value(inner));
    }
    const Value v(outer);
    EXPECT_EQ(BinMsg::Decode(BinMsg::Encode(v)), v);
}

TEST_F(BinMsgTest, NestedListsClaimingTheWholeInputFailCleanly) {
    // Every level claims as many elements as bytes remain; each is cut off by the next level.
    Bytes b = Msg({});
    // Each head claims 0x000FFF = 4095 items. After the first one 199 · 4 + 4000 = 4796 bytes
    // remain, so the claim looks possible there; only towards the innermost levels do fewer bytes
    // remain than are claimed.
    for (int level = 0; level < 200; ++level) {
        b.push_back(0x80 | 0x1C | 0x00);  // list, four-byte count form
        b.push_back(0x00);
        b.push_back(0x0F);
        b.push_back(0xFF);
    }
    b.resize(b.size() + 4000, 0x00);  // nulls, far fewer than the counts claim
    EXPECT_THROW(BinMsg::Decode(b), DecodeError);
}

} // namespace
