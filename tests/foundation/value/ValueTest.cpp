// The value model: tables, equality, UTF conversions, dates, typed conversions, class registry.

#include <gtest/gtest.h>

#include "engine/core/WallClock.h"
#include "src/foundation/ClassRegistry.h"
#include "src/foundation/Value.h"

namespace {

TEST(TableTest, KeepsInsertionOrderAcrossGrowthReplaceAndErase) {
    Table t;
    for (int i = 0; i < 40; ++i) t.set(Value("k" + std::to_string(i)), i);
    t.set(u"k3", 300);  // replaced in place
    EXPECT_TRUE(t.erase(u"k0"));
    EXPECT_FALSE(t.erase(u"k0"));
    t.set(u"k0", 0);  // back at the end
    std::vector<std::u16string> keys;
    for (const auto& [k, v] : t) keys.push_back(k.string());
    // One erase and one re-insert cancel out, leaving 40. With k0 gone from the front, k1, k2 and
    // k3 stand at indexes 0, 1 and 2, so finding k3 at 2 shows that replacing its value did not
    // move it.
    ASSERT_EQ(keys.size(), 40u);
    EXPECT_EQ(keys.front(), u"k1");
    EXPECT_EQ(keys[2], u"k3");
    EXPECT_EQ(keys.back(), u"k0");
    EXPECT_EQ(t.get(u"k3"), Value(300));
    // Erasing the first entry must not break the lookup of those behind it, so every remaining key
    // is looked up again.
    for (int i = 1; i < 40; ++i) EXPECT_TRUE(t.contains(Value("k" + std::to_string(i)))) << i;
    EXPECT_TRUE(t.get(u"absent").isNull());
}

TEST(TableTest, SmallTablesTellApartKeysOfOneLengthAndFirstUnit) {
    Table t;
    // Each value is the table size just before its set: abc 0, abd 1, abc 2, xbc 2, empty 3, empty
    // 4, abd 4. The repeats replace instead of adding, which leaves four keys with the last value
    // written to each.
    for (const char16_t* key : {u"abc", u"abd", u"abc", u"xbc", u"", u"", u"abd"})
        t.set(key, static_cast<int>(t.size()));
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t.get(u"abc"), Value(2));  // replaced by the later equal key
    EXPECT_EQ(t.get(u"abd"), Value(4));
    EXPECT_EQ(t.get(u"xbc"), Value(2));
    EXPECT_EQ(t.get(u""), Value(4));
    EXPECT_FALSE(t.contains(u"ab"));
    // Same length and first unit as two stored keys, so a match on those alone would wrongly
    // report it present.
    EXPECT_FALSE(t.contains(u"abe"));
}

TEST(TableTest, KeysCompareByKindAndContent) {
    Table t;
    // The int, the 64-bit integer and the string all read as 1 but differ in kind, so they stay
    // separate keys. Null is a valid key too.
    t.set(1, u"int");
    t.set(std::int64_t{1}, u"long");
    t.set(u"1", u"string");
    t.set(Value(), u"null");
    EXPECT_EQ(t.size(), 4u);
    EXPECT_EQ(t.get(std::int64_t{1}), Value(u"long"));
    EXPECT_EQ(t.get(Value()), Value(u"null"));
}

TEST(TableTest, EqualKeysOfEveryKindMeetInLargeTables) {
    Table t;
    for (int i = 0; i < 50; ++i) t.set(i, i);  // indexed from here on
    auto list = [](std::initializer_list<Value> items) { return Value(std::make_shared<List>(items)); };
    auto table = [](std::initializer_list<std::pair<const char16_t*, int>> items) {
        auto m = std::make_shared<Table>();
        for (const auto& [k, v] : items) m->set(k, v);
        return Value(m);
    };
    // Each pair is two separately built keys that must count as one. Table keys ignore insertion
    // order, zeros ignore sign, even inside a vector, and NaN equals NaN whatever its sign.
    const std::vector<std::pair<Value, Value>> sameKeys = {
        {list({1, u"a"}), list({1, u"a"})},
        {table({{u"x", 1}, {u"y", 2}}), table({{u"y", 2}, {u"x", 1}})},
        {Value(0.0), Value(-0.0)},
        {Value(std::nan("")), Value(-std::nan(""))},
        {Value(engine::Vector2{0, 1}), Value(engine::Vector2{-0.0f, 1})},
        {Value(u"a longer key than four units"), Value(u"a longer key than four units")},
    };
    for (const auto& [a, b] : sameKeys) {
        t.set(a, u"first");
        t.set(b, u"second");
        EXPECT_EQ(t.get(a), Value(u"second"));
        // Equal keys need equal hashes, or an indexed lookup could miss the first entry and the
        // second set would add a duplicate.
        EXPECT_EQ(a.hash(), b.hash());
    }
    // Six pairs add one key each to the 50 integers, giving 56.
    EXPECT_EQ(t.size(), 50 + sameKeys.size());
    // Order counts for lists, in contrast to the table keys above.
    EXPECT_NE(list({1, 2}).hash(), list({2, 1}).hash());
}

TEST(ValueTest, CopiesShareContainers) {
    Value a = Value::NewTable();
    Value b = a;
    b.table().set(u"x", 1);
    EXPECT_EQ(a.table().get(u"x"), Value(1));
}

TEST(ValueTest, EqualityIsKindExactAndDeep) {
    EXPECT_NE(Value(1), Value(std::int64_t{1}));
    EXPECT_NE(Value(1.0f), Value(1.0));
    EXPECT_EQ(Value(std::nan("")), Value(std::nan("")));
    auto l1 = std::make_shared<List>(List{1, u"a"});
    auto l2 = std::make_shared<List>(List{1, u"a"});
    EXPECT_EQ(Value(l1), Value(l2));
    EXPECT_THROW(Value(1).get<std::u16string>(), ValueCastError);
    EXPECT_THROW(Value(1).table(), ValueCastError);
}

TEST(UtfTest, ConversionsKeepCodeUnits) {
    EXPECT_EQ(Utf8ToUtf16("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), u"a\u00E9\u20AC\U0001F600");
    // These three bytes encode a lone surrogate, 0xD800, which is kept as one code unit instead of
    // being rejected.
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), std::u16string(1, char16_t(0xD800)));
    EXPECT_EQ(Utf16ToUtf8(u"a\u00E9\U0001F600"), "a\xC3\xA9\xF0\x9F\x98\x80");
    // The other direction is not symmetric: a lone surrogate cannot be written back and becomes
    // the three bytes of the replacement character U+FFFD.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    // In order: a byte that cannot start a sequence, a cut two-byte sequence, an overlong zero, a
    // cut three-byte sequence, and 0x110000, one past the last code point.
    for (const char* bad : {"\xFF", "\xC3", "\xC0\x80", "\xE2\x82", "\xF4\x90\x80\x80"})
        EXPECT_THROW(Utf8ToUtf16(bad), std::invalid_argument) << bad;
}

TEST(DateTimeTest, CalendarAndZoneConversions) {
    // Five hours behind UTC, so 03:04:05 on 29 February reads 22:04:05 on the 28th, crossing a day
    // boundary.
    engine::WallClock::SetTimeZone(std::make_shared<engine::FixedOffsetTimeZone>(-5 * 3600));
    const DateTime utc = DateTime::FromParts(2000, 2, 29, 3, 4, 5, DateTimeKind::Utc);
    EXPECT_EQ(utc.Year(), 2000);
    EXPECT_EQ(utc.Month(), 2);
    EXPECT_EQ(utc.Day(), 29);
    EXPECT_EQ(utc.Second(), 5);
    EXPECT_EQ(utc.UnixSecondsOfReading(), 951793445);
    const DateTime local = utc.ToLocalTime();
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(local.Day(), 28);
    EXPECT_EQ(local.Hour(), 22);
    EXPECT_EQ(local.ToUniversalTime(), utc);
    // Unspecified readings count as local when going to UTC.
    EXPECT_EQ(DateTime(local.ticks, DateTimeKind::Unspecified).ToUniversalTime(), utc);
    // One second before the epoch is 23:59:59 on 31 December 1969, so negative seconds must round
    // down to the earlier day.
    EXPECT_EQ(DateTime::FromUnixSeconds(-1).Year(), 1969);
    EXPECT_THROW(DateTime::FromParts(2001, 2, 29, 0, 0, 0), std::out_of_range);
    // The zone is static state shared with other tests, so the one set here is dropped again.
    engine::WallClock::SetTimeZone(nullptr);
}

TEST(DateTimeTest, TheRepeatedHourGoesBackToTheSameInstant) {
    // +1 h, +2 h in summer; summer time ends on the last Sunday of October at 01:00 UTC.
    engine::WallClock::SetTimeZone(std::make_shared<engine::LastSundayDstTimeZone>(3600, 3600, 3, 10, 1));
    const DateTime first = DateTime::FromParts(2023, 10, 29, 0, 30, 0, DateTimeKind::Utc);   // 02:30 summer time
    const DateTime second = DateTime::FromParts(2023, 10, 29, 1, 30, 0, DateTimeKind::Utc);  // 02:30 winter time
    // Both instants read 02:30 locally (00:30 plus 2 h, 01:30 plus 1 h) and compare equal. Yet
    // each converts back to its own instant, so a local value must carry which pass it came from,
    // and equality must ignore that.
    EXPECT_EQ(first.ToLocalTime(), second.ToLocalTime());
    EXPECT_EQ(first.ToLocalTime().ToUniversalTime(), first);
    EXPECT_EQ(second.ToLocalTime().ToUniversalTime(), second);
    engine::WallClock::SetTimeZone(nullptr);
}

struct Point : ClassObject {
    float x = 0;
    std::vector<std::u16string> tags;
};

TEST(ClassRegistryTest, FieldsReadAndWriteThroughValues) {
    const ClassInfo& info = ClassRegistry::Register<Point>(u"Asm", u"Geo.Point", {Field(u"x", &Point::x), Field(u"tags", &Point::tags)});
    EXPECT_EQ(ClassRegistry::Find(u"Asm", u"Geo.Point"), &info);
    EXPECT_EQ(ClassRegistry::Find(u"Other", u"Geo.Point"), nullptr);
    ObjectPtr o = info.create();
    EXPECT_EQ(ClassRegistry::Of(*o), &info);
    info.field(u"x")->set(*o, 2.5f);
    info.field(u"tags")->set(*o, ValueTraits<std::vector<std::u16string>>::make({u"a"}));
    EXPECT_EQ(info.field(u"x")->get(*o), Value(2.5f));
    EXPECT_EQ(static_cast<Point&>(*o).tags, std::vector<std::u16string>{u"a"});
    // A double is refused for a float field even though 2.5 would fit exactly, because the kinds
    // must match.
    EXPECT_THROW(info.field(u"x")->set(*o, 2.5), ValueCastError);
    // Null is accepted even for a plain float and sets it to zero.
    info.field(u"x")->set(*o, Value());
    EXPECT_EQ(static_cast<Point&>(*o).x, 0.0f);
}

} // namespace
