/*
 * Checks ValueJson in both directions: JSON text is parsed into Value tables and lists, and Values
 * built by hand are written back as text. Bad input is reported through the result and not by a
 * crash: Parse gives an empty result, Write gives an empty string. The tests share no state, and
 * each builds its own Values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/appstate/ValueJson.h"
#include "src/foundation/DateTime.h"

namespace {

TEST(ValueJsonTest, ReadsNumbersByRange) {
    auto v = ValueJson::Parse(R"({"small": 5, "neg": -2147483648, "big": 2147483648, "huge": -9000000000,
                                  "real": 2.5, "exp": 1e3, "t": true, "n": null, "s": "ü", "l": [1, "a"]})");
    ASSERT_TRUE(v);
    Table& t = v->table();
    EXPECT_EQ(t.get(Value("small")), Value(5));
    EXPECT_EQ(t.get(Value("neg")), Value(std::numeric_limits<std::int32_t>::min()));
    // 2147483648 is one above the largest 32-bit int, so it is compared with a 64-bit Value;
    // -2147483648 above still fits 32 bits.
    EXPECT_EQ(t.get(Value("big")), Value(2147483648LL));
    EXPECT_EQ(t.get(Value("huge")), Value(-9000000000LL));
    EXPECT_EQ(t.get(Value("real")), Value(2.5));
    EXPECT_EQ(t.get(Value("exp")), Value(1000.0));
    EXPECT_EQ(t.get(Value("t")), Value(true));
    EXPECT_TRUE(t.contains(Value("n")) && t.get(Value("n")).isNull());
    EXPECT_EQ(t.get(Value("s")), Value(u"ü"));
    EXPECT_EQ(t.get(Value("l")).list().size(), 2u);
}

TEST(ValueJsonTest, MalformedTextGivesNothing) {
    // The last text is a complete object followed by more characters, which must fail as a whole
    // and not yield the object.
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x"}) EXPECT_FALSE(ValueJson::Parse(text)) << text;
}

TEST(ValueJsonTest, WritesTablesInOrderWithShortFloats) {
    Value t = Value::NewTable();
    t.table().set(Value("b"), Value(1));
    t.table().set(Value("a"), Value(0.1f));
    t.table().set(Value("v"), Value(engine::Vector2{1.5f, -2}));
    t.table().set(Value("c"), Value(engine::Color32{1, 2, 3, 4}));
    t.table().set(Value("d"), Value(DateTime::FromParts(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc)));
    t.table().set(Value("u"), Value("ü"));
    // The float 0.1f must come out as 0.1 and not with its binary rounding digits. Whole floats
    // keep a decimal part (-2 becomes -2.0), while colour channels stay integers.
    EXPECT_EQ(ValueJson::Write(t),
              R"({"b":1,"a":0.1,"v":[1.5,-2.0],"c":[1,2,3,4],"d":"2024-02-29T13:05:09Z","u":"ü"})");
}

TEST(ValueJsonTest, UnwritableValuesGiveEmptyText) {
    Value nan = Value::NewList();
    nan.list().push_back(Value(std::nan("")));
    Value inf = Value::NewTable();
    inf.table().set(Value("x"), Value(std::numeric_limits<float>::infinity()));
    Value intKey = Value::NewTable();
    intKey.table().set(Value(3), Value(1));
    Value cycle = Value::NewList();
    // The list now contains itself, so a writer without a cycle check would recurse without end.
    cycle.list().push_back(cycle);
    for (const Value* v : {&nan, &inf, &intKey, &cycle}) EXPECT_EQ(ValueJson::Write(*v), "");
    cycle.list().clear(); // break the cycle so the list is freed
}

TEST(ValueJsonTest, NonFiniteNumbersCanBeWrittenAsNull) {
    Value t = Value::NewTable();
    t.table().set(Value("nan"), Value(std::nan("")));
    t.table().set(Value("inf"), Value(std::numeric_limits<float>::infinity()));
    t.table().set(Value("v"), Value(engine::Vector3{1, -std::numeric_limits<float>::infinity(), 0.5f}));
    t.table().set(Value("ok"), Value(2.5));
    // Only the infinite component of the vector turns into null; its finite neighbours are kept.
    EXPECT_EQ(ValueJson::Write(t, ValueJson::NonFinite::AsNull), R"({"nan":null,"inf":null,"v":[1.0,null,0.5],"ok":2.5})");
    EXPECT_EQ(ValueJson::Write(t), "");
    Value intKey = Value::NewTable();
    intKey.table().set(Value(3), Value(1));
    // AsNull relaxes the rule for numbers only, so an integer key still makes the whole text
    // empty.
    EXPECT_EQ(ValueJson::Write(intKey, ValueJson::NonFinite::AsNull), "");
}

TEST(ValueJsonTest, SharedButAcyclicValuesAreWrittenTwice) {
    Value shared = Value::NewList();
    shared.list().push_back(Value(1));
    Value t = Value::NewTable();
    t.table().set(Value("a"), shared);
    // The same list under two keys is no cycle: the check may reject only a container met again
    // inside itself.
    t.table().set(Value("b"), shared);
    EXPECT_EQ(ValueJson::Write(t), R"({"a":[1],"b":[1]})");
}

} // namespace
