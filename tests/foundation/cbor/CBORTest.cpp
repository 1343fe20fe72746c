/*
 * Pins the CBOR codec from both sides: the exact bytes written for given values, the values read
 * from given bytes, and the errors raised for damaged input. Encoder and decoder share a ring of
 * recent strings, so a repeated string can be sent as a distance back into it. Expected bytes
 * written by hand come first; the round trips then join both halves, where an error made alike on
 * both sides would go unseen. Values are compared as whole trees, built with the helpers of
 * codec_values.
 */
#include "src/foundation/CBOR.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "tests/foundation/support/CodecValues.h"

namespace {

using namespace codec_values;

// Gives "sA" for 0, "sB" for 1 and so on. Two ASCII characters are needed for a string to enter
// the ring, and distinct letters keep the entries apart. With the largest index used here, 29, the
// character is still ASCII: 65 + 29 = 94.
std::u16string Numbered(int i) { return u"s" + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

// One row of the table below; stringReferences is passed on to Encode and decides whether repeats
// may become references.
struct EncodeCase {
    const char* name;
    Value value;
    bool stringReferences;
    Bytes bytes;
};

TEST(CBOREncode, ExactBytes) {
    // A list of 22 strings whose last repeats the first, 21 entries back. Its head is 0x80 + 22 =
    // 0x96. Short references are 0xE0 plus the distance, but 0xE0 + 21 would be 0xF5, the byte for
    // true, so this distance goes into a byte of its own behind 0xF8.
    auto twentyOneThenFirst = std::make_shared<List>();
    for (int i = 0; i < 21; ++i) twentyOneThenFirst->push_back(Value(Numbered(i)));
    twentyOneThenFirst->push_back(Value(Numbered(0)));
    Bytes longReference = B({0x96});
    for (int i = 0; i < 21; ++i) longReference.insert(longReference.end(), {0x42, 's', static_cast<std::uint8_t>('A' + i)});
    longReference.insert(longReference.end(), {0xF8, 21});

    // Integers sit at the borders where the argument grows: 23 still fits the head byte, 24 needs
    // one more byte, 256 two, 65536 four. A negative n is stored as -1 - n, so -25 becomes 24
    // (0x18) and the minimum becomes 0x7FFFFFFF. ASCII text goes out as a byte string and other
    // text as a UTF-8 string, which is how the decoder can tell ring entries from the rest.
    const EncodeCase cases[] = {
        {"int 0", Value(0), false, B({0x00})},
        {"int 23", Value(23), false, B({0x17})},
        {"int 24", Value(24), false, B({0x18, 0x18})},
        {"int 255", Value(255), false, B({0x18, 0xFF})},
        {"int 256", Value(256), false, B({0x19, 0x01, 0x00})},
        {"int 65536", Value(65536), false, B({0x1A, 0x00, 0x01, 0x00, 0x00})},
        {"int -1", Value(-1), false, B({0x20})},
        {"int -25", Value(-25), false, B({0x38, 0x18})},
        {"int min", Value(INT32_MIN), false, B({0x3A, 0x7F, 0xFF, 0xFF, 0xFF})},
        {"false", Value(false), false, B({0xF4})},
        {"true", Value(true), false, B({0xF5})},
        {"null", Value(), false, B({0xF6})},
        {"int64 goes as null", Value(7LL), false, B({0xF6})},
        {"float64 0.1 narrowed", Value(0.1), false, B({0xFA, 0x3D, 0xCC, 0xCC, 0xCD})},
        {"float32 1", Value(1.0f), false, B({0xFA, 0x3F, 0x80, 0x00, 0x00})},
        {"ascii string as major 2", Value(u"ab"), false, B({0x42, 0x61, 0x62})},
        {"non-ascii string as major 3", Value(u"\u00e9"), false, B({0x62, 0xC3, 0xA9})},
        {"surrogate pair as four-byte UTF-8", Value(u"\U0001F600"), false, B({0x64, 0xF0, 0x9F, 0x98, 0x80})},
        {"table", TableOf({{u"a", 1}}), false, B({0xA1, 0x41, 0x61, 0x01})},
        {"repeat referred to", ListOf({u"ab", u"ab"}), true, B({0x82, 0x42, 0x61, 0x62, 0xE1})},
        {"repeat without references", ListOf({u"ab", u"ab"}), false, B({0x82, 0x42, 0x61, 0x62, 0x42, 0x61, 0x62})},
        {"non-ascii strings never enter the ring", ListOf({u"\u00e9\u00e9", u"\u00e9\u00e9"}), true,
         B({0x82, 0x64, 0xC3, 0xA9, 0xC3, 0xA9, 0x64, 0xC3, 0xA9, 0xC3, 0xA9})},
        {"one-character strings never enter the ring", ListOf({u"a", u"a"}), true, B({0x82, 0x41, 0x61, 0x41, 0x61})},
        {"distance 21 takes 0xF8", Value(twentyOneThenFirst), true, longReference},
    };
    for (const auto& c : cases) EXPECT_EQ(CBOR::Encode(c.value, c.stringReferences), c.bytes) << c.name;
}

TEST(CBOREncode, RefusesCyclesAndTooDeepNesting) {
    auto self = std::make_shared<List>();
    self->push_back(Value(self));
    EXPECT_THROW(CBOR::Encode(Value(self), false), EncodeError);
    // The list holds a shared pointer to itself, so without this its use count would not reach
    // zero and it would leak.
    self->clear();

    // Wraps the number in exactly MaxNesting lists, which must pass; the one list added afterwards
    // must not.
    Value deep = Value(1);
    for (int i = 0; i < CBOR::MaxNesting; ++i) deep = ListOf({deep});
    EXPECT_NO_THROW(CBOR::Encode(deep, false));
    EXPECT_THROW(CBOR::Encode(ListOf({deep}), false), EncodeError);
}

TEST(CBORDecode, Values) {
    // In the table with three pairs the ring holds "ab" and "ac" when 0xE2 reads two back, giving
    // "ab" again, so 3 replaces 1 and two entries remain. In the list with 0x5F, the indefinite
    // string enters the ring but the text "cd" does not, so 0xE1 still finds "ab". Half floats are
    // widened: 0x3C00 is 1, and 0x0001 is the smallest subnormal, 2^-24. An eight-byte float stays
    // a double, although the encoder writes four bytes.
    const std::pair<Bytes, Value> cases[] = {
        {B({0x82, 0x42, 0x61, 0x62, 0xE1}), ListOf({u"ab", u"ab"})},
        {B({0x9F, 0x01, 0x02, 0xFF}), ListOf({1, 2})},
        {B({0xBF, 0x41, 0x61, 0x01, 0xFF}), TableOf({{u"a", 1}})},
        {B({0x5F, 0x61, 0x62, 0xFF}), Value(u"ab")},  // indefinite string: the raw bytes up to the break
        {B({0x1B, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x05}), Value(5)},  // low 32 bits of 8 bytes
        {B({0x1A, 0xFF, 0xFF, 0xFF, 0xFF}), Value(-1)},
        {B({0x82, 0xC1, 0x01}), ListOf({Value(), 1})},  // a tag reads as null; its item follows on its own
        {B({0xF9, 0x3C, 0x00}), Value(1.0f)},
        {B({0xF9, 0xC0, 0x00}), Value(-2.0f)},
        {B({0xF9, 0x00, 0x01}), Value(static_cast<float>(std::ldexp(1.0, -24)))},
        {B({0xF9, 0x7C, 0x00}), Value(std::numeric_limits<float>::infinity())},
        {B({0xFB, 0x3F, 0xB9, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9A}), Value(0.1)},
        {B({0x82, 0x42, 0x61, 0x62, 0xF8}), ListOf({u"ab", Value()})},  // 0xF8 at the very end
        {B({0x82, 0x42, 0x61, 0x62, 0xF8, 0x01}), ListOf({u"ab", u"ab"})},
        {B({0xE1}), Value()},  // empty ring slot
        {B({0xA3, 0x42, 0x61, 0x62, 0x01, 0x42, 0x61, 0x63, 0x02, 0xE2, 0x03}),
         TableOf({{u"ab", 3}, {u"ac", 2}})},  // a key read back from the ring replaces
        {B({0x83, 0x5F, 0x61, 0x62, 0xFF, 0x62, 0x63, 0x64, 0xE1}), ListOf({u"ab", u"cd", u"ab"})},  // text is no entry
        {B({0xF7}), Value()},
        {B({0x64, 0xED, 0xA0, 0xBD, 0x61}), Value(std::u16string{0xD83D, u'a'})},  // unpaired half kept
    };
    for (const auto& [bytes, value] : cases) EXPECT_EQ(CBOR::Decode(bytes), value) << ::testing::PrintToString(bytes);
    // No input at all is null and not an error, unlike input that breaks off later.
    EXPECT_TRUE(CBOR::Decode(Bytes{}).isNull());
    // NaN differs from itself, so it cannot go through the equality check of the table.
    EXPECT_TRUE(std::isnan(CBOR::Decode(B({0xF9, 0x7E, 0x00})).get<float>()));
}

TEST(CBORDecode, DamagedInputRaisesDecodeError) {
    std::vector<std::pair<const char*, Bytes>> cases = {
        {"table key not a string", B({0xA1, 0x01, 0x01})},
        {"table key from an empty ring slot", B({0xA1, 0xE1, 0x01})},
        {"cut inside an argument", B({0x19, 0x01})},
        {"cut inside a list", B({0x83, 0x01, 0x02})},
        {"indefinite list without a break", B({0x9F, 0x01})},
        {"indefinite string without a break", B({0x5F, 0x61})},
        {"list of 2^32-1 elements", B({0x9A, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"table of 2^32-1 pairs", B({0xBA, 0xFF, 0xFF, 0xFF, 0xFF, 0x41})},
        {"string longer than the data", B({0x5A, 0x00, 0x10, 0x00, 0x00, 0x61})},
        {"reserved argument", B({0x1C})},
        {"indefinite integer", B({0x1F})},
        {"malformed UTF-8", B({0x62, 0xC3, 0x28})},
        {"non-ASCII in an ASCII string", B({0x41, 0xC3})},
        {"cut inside a float", B({0xFA, 0x00})},
    };
    // Complete input, 300 one-element lists around a 0, so the depth is the one thing to refuse.
    Bytes deep;
    for (int i = 0; i < 300; ++i) deep.push_back(0x81);
    deep.push_back(0x00);
    cases.emplace_back("nesting of 300 lists", deep);
    // Here each byte opens another list and no break follows; the failure still has to arrive as a
    // DecodeError, however many levels are asked for.
    Bytes deepIndefinite(100000, 0x9F);
    cases.emplace_back("nesting of 100000 indefinite lists", deepIndefinite);
    // Nested lists and tables that each claim nearly all the bytes left: no level may reserve for its
    // claim, or 250 levels would ask for hundreds of times the input's size before the data runs out.
    Bytes greedy;
    for (int level = 0; level < 250; ++level)
        for (int b : {0x9A, 0x00, 0x0F, 0x42, 0x40}) greedy.push_back(static_cast<std::uint8_t>(b));  // 1,000,000
    // The zeros suffice for the innermost list alone, at one byte for each of its 1,000,000
    // elements; the lists around it are left short.
    greedy.resize(greedy.size() + 1'000'000, 0x00);
    cases.emplace_back("nested greedy list counts", greedy);
    Bytes greedyTables;
    // Each level claims 0x0007A120 = 500,000 pairs, which need at least two bytes each, so again
    // about 1,000,000 bytes. 0x41 0x6B is the key "k", and the next table is its value.
    for (int level = 0; level < 250; ++level)
        for (int b : {0xBA, 0x00, 0x07, 0xA1, 0x20, 0x41, 0x6B}) greedyTables.push_back(static_cast<std::uint8_t>(b));
    greedyTables.resize(greedyTables.size() + 1'000'000, 0x00);
    cases.emplace_back("nested greedy table counts", greedyTables);
    for (const auto& [name, bytes] : cases) EXPECT_THROW(CBOR::Decode(bytes), DecodeError) << name;
}

TEST(CBORRoundTrip, DeepMixedTrees) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(11);
    auto next = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const std::u16string words[] = {u"", u"a", u"id", u"name", u"\u00e9t\u00e9", u"\U0001F600",
                                    std::u16string(64, u'q'), u"count"};
    // Below depth 5 the draw is limited to cases 0 to 6, which hold no children, so the recursion
    // ends and make(6) is a plain value. int64 and double are left out because the encoder turns
    // the first into null and narrows the second.
    std::function<Value(int)> make = [&](int depth) -> Value {
        switch (next(depth > 5 ? 7 : 10)) {
        case 0: return Value();
        case 1: return Value(next(2) == 0);
        case 2: return Value(static_cast<std::int32_t>(rng()));
        // Eighths below 125 are exact in a float, so equality is fair.
        case 3: return Value(static_cast<float>(next(1000)) / 8.0f);
        case 4:
        case 5:
        case 6: return Value(words[next(8)] + (next(2) ? std::u16string(1, static_cast<char16_t>(u'a' + next(26))) : u""));
        case 7:
        case 8: {
            auto list = std::make_shared<List>();
            for (int i = next(6); i > 0; --i) list->push_back(make(depth + 1));
            return Value(list);
        }
        default: {
            auto table = std::make_shared<Table>();
            // The keys mix ring candidates such as "namek" with the one-character "k" and
            // non-ASCII text, which stay out of the ring.
            for (int i = next(6); i > 0; --i) table->set(Value(words[next(8)] + u"k"), make(depth + 1));
            return Value(table);
        }
        }
    };
    for (int round = 0; round < 50; ++round) {
        auto root = std::make_shared<List>();
        for (int i = 0; i < 30; ++i) root->push_back(make(0));
        Value chain = Value(u"innermost");
        // Adds MaxNesting - 2 containers, alternating tables and lists; with the root around them
        // the tree is one level under the limit.
        for (int level = 1; level < CBOR::MaxNesting - 1; ++level)
            chain = level % 2 ? TableOf({{u"next", chain}}) : ListOf({make(6), chain});
        root->push_back(chain);
        const Value tree(root);
        for (bool references : {false, true})
            EXPECT_EQ(CBOR::Decode(CBOR::Encode(tree, references)), tree) << "round " << round;
    }
}

TEST(CBORDecode, EveryTruncationFails) {
    auto table = std::make_shared<Table>();
    // For i below 7 the list starts with the key just written, a reference at distance 1; later
    // rows refer further back.
    for (int i = 0; i < 30; ++i) table->set(Value(Numbered(i)), ListOf({Value(Numbered(i % 7)), 1.5f, -300, true}));
    const Bytes bytes = CBOR::Encode(Value(table), true);
    // Starts at 1 because empty input decodes to null. A cut right behind a 0xF8 makes that item
    // null too, but the list around it then lacks its remaining elements and fails.
    for (std::size_t size = 1; size < bytes.size(); ++size)
        EXPECT_THROW(CBOR::Decode(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size))), DecodeError) << size;
}

} // namespace

namespace {

TEST(CBORObject, EachMessageStartsWithAnEmptyRing) {
    const Value message = ListOf({u"ab", u"ab"});
    CBOR codec;
    codec.stringReferences = true;
    // Were the ring kept between messages, the second encoding would start with a reference
    // instead of the text and the bytes would differ.
    const Bytes first = codec.EncodeValue(message);
    EXPECT_EQ(codec.EncodeValue(message), first);
    CBOR reader;
    EXPECT_EQ(reader.DecodeValue(first), message);
    // The previous message left "ab" one step back, so null here proves that the reader began with
    // an empty ring.
    EXPECT_EQ(reader.DecodeValue(B({0xE1})), Value());
}

} // namespace
