/*
 * Checks how typed values are read from a loosely typed table, and how tables are filled and
 * turned into a dictionary. The reading tests share one sample table with an entry for each kind
 * of value, so each getter can be tried on matching, convertible, null, absent and wrong entries.
 * The getters differ in what a wrong type does: some throw ValueCastError, others return the
 * default.
 */
#include "src/foundation/HashtableExtensions.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Built anew for each test. The value 1e12 is too large for 32 bits but fits 64, and -2.9 tells
// truncation from rounding down.
Table Sample() {
    Table t;
    t.set(u"i", 7);
    t.set(u"f", 2.9f);
    t.set(u"d", 2.9);
    t.set(u"nd", -2.9);
    t.set(u"big", 1e12);
    t.set(u"nan", std::numeric_limits<double>::quiet_NaN());
    t.set(u"l", 5'000'000'000LL);
    t.set(u"s", u"text");
    t.set(u"b", true);
    t.set(u"c", engine::Color32{1, 2, 3, 4});
    t.set(u"n", Value());
    t.set(u"t", Value::NewTable());
    return t;
}

// Fractions are cut towards zero, so -2.9 gives -2. A null entry counts as missing. A double that
// has no 32-bit value, 1e12 or NaN, gives the minimum, while a stored int64 or a string throws.
TEST(HashtableExtensions, GetInt) {
    const Table t = Sample();
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"i", -1), 7);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"f", -1), 2);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"d", -1), 2);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"nd", -1), -2);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"missing", -1), -1);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"n", -1), -1);
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"big", -1), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(HashtableExtensions::GetInt(t, u"nan", -1), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(HashtableExtensions::GetInt(t, u"s", -1), ValueCastError);
    EXPECT_THROW(HashtableExtensions::GetInt(t, u"l", -1), ValueCastError);
}

// GetLong widens an int and throws on a bool; GetFloat also narrows a double, and answers a string
// with the default where GetInt would throw.
TEST(HashtableExtensions, GetLongAndGetFloat) {
    const Table t = Sample();
    EXPECT_EQ(HashtableExtensions::GetLong(t, u"l", 0), 5'000'000'000LL);
    EXPECT_EQ(HashtableExtensions::GetLong(t, u"i", 0), 7);
    EXPECT_EQ(HashtableExtensions::GetLong(t, u"big", 0), 1'000'000'000'000LL);
    EXPECT_EQ(HashtableExtensions::GetLong(t, u"nd", 0), -2);
    EXPECT_EQ(HashtableExtensions::GetLong(t, u"missing", 9), 9);
    EXPECT_THROW(HashtableExtensions::GetLong(t, u"b", 0), ValueCastError);
    EXPECT_EQ(HashtableExtensions::GetFloat(t, u"i", 0), 7.0f);
    EXPECT_EQ(HashtableExtensions::GetFloat(t, u"f", 0), 2.9f);
    EXPECT_EQ(HashtableExtensions::GetFloat(t, u"d", 0), 2.9f);
    EXPECT_EQ(HashtableExtensions::GetFloat(t, u"s", 0.5f), 0.5f);
    EXPECT_EQ(HashtableExtensions::GetFloat(t, u"missing", 0.25f), 0.25f);
}

// The alpha argument is scaled by 255 and truncated: 0.5 gives 127.5, stored as 127. It replaces
// the alpha of the default colour as well, and a wrong type yields that default instead of an
// error.
TEST(HashtableExtensions, GetColor32ReplacesAlpha) {
    const Table t = Sample();
    EXPECT_EQ(HashtableExtensions::GetColor32(t, u"c", {}, 0.5f), (engine::Color32{1, 2, 3, 127}));
    EXPECT_EQ(HashtableExtensions::GetColor32(t, u"missing", engine::Color32{9, 9, 9, 9}, 1.0f),
              (engine::Color32{9, 9, 9, 255}));
    EXPECT_EQ(HashtableExtensions::GetColor32(t, u"s", engine::Color32{9, 9, 9, 9}, 0.0f), (engine::Color32{9, 9, 9, 0}));
    // 2.0 * 255 = 510, whose low byte is 254; the alpha wraps and is not clamped.
    EXPECT_EQ(HashtableExtensions::GetColor32(t, u"c", {}, 2.0f).a, 510 & 0xFF);  // low 8 bits
}

// Without a default the result is an optional, empty for a missing or null entry, and a wrong type
// throws. With a default the plain value comes back and a wrong type gives the default.
TEST(HashtableExtensions, TypedGet) {
    const Table t = Sample();
    EXPECT_EQ(HashtableExtensions::Get<std::u16string>(t, u"s"), u"text");
    EXPECT_EQ(HashtableExtensions::Get<std::string>(t, u"s"), "text");
    EXPECT_FALSE(HashtableExtensions::Get<std::u16string>(t, u"missing").has_value());
    EXPECT_FALSE(HashtableExtensions::Get<TablePtr>(t, u"n").has_value());
    EXPECT_THROW(HashtableExtensions::Get<bool>(t, u"s"), ValueCastError);
    EXPECT_TRUE(HashtableExtensions::Get<bool>(t, u"b", false));
    EXPECT_FALSE(HashtableExtensions::Get<bool>(t, u"s", false));
    EXPECT_EQ(HashtableExtensions::Get<engine::Color32>(t, u"c", engine::Color32{}), (engine::Color32{1, 2, 3, 4}));
    EXPECT_NE(HashtableExtensions::Get<TablePtr>(t, u"t", nullptr), nullptr);
    EXPECT_EQ(HashtableExtensions::Get<TablePtr>(t, u"missing", nullptr), nullptr);
}

TEST(HashtableExtensions, Builders) {
    Table t;
    // The outer call adds to what the inner one returns, so both entries reach t only if that is
    // the table itself and not a copy.
    HashtableExtensions::AddValue(HashtableExtensions::AddValue(t, u"a", 1), u"b", 2);
    EXPECT_EQ(t.size(), 2u);
    EXPECT_THROW(HashtableExtensions::AddValue(t, u"a", 3), std::invalid_argument);
    EXPECT_EQ(t.get(u"a"), Value(1));

    Table five;
    // Items are taken in pairs of key and value; the fifth has no partner and is dropped without
    // an error.
    HashtableExtensions::AddValues(five, {Value(u"x"), Value(1), Value(u"y"), Value(2), Value(u"odd")});
    EXPECT_EQ(five.size(), 2u);
    EXPECT_EQ(five.get(u"y"), Value(2));
    EXPECT_FALSE(five.contains(u"odd"));
}

TEST(HashtableExtensions, ToDictionaryKeysByText) {
    Table t;
    t.set(u"name", u"car");
    t.set(7, true);
    const auto dictionary = HashtableExtensions::ToDictionary(t);
    EXPECT_EQ(dictionary.size(), 2u);
    EXPECT_EQ(dictionary.at("name"), Value(u"car"));
    EXPECT_EQ(dictionary.at("7"), Value(true));
    // The number 7 and the text "7" are separate table keys but the same dictionary key, so the
    // conversion must refuse them.
    t.set(u"7", false);
    EXPECT_THROW(HashtableExtensions::ToDictionary(t), std::invalid_argument);
}

} // namespace
