/*
 * Covers three layers of text data: mapping JSON objects to structs through a list of fields, the
 * JSON writer, and the localization table loaded from JSON. A record read yields an optional that
 * is empty when the text is malformed or a value has the wrong kind. The localization calls are
 * static and share one current table and language, so their fixture loads a known table before
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/text/Json.h"
#include "engine/text/JsonRecord.h"
#include "engine/text/Localization.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Inner {
    std::vector<std::string> names;
};
// The defaults -1 and "default" let a test tell a field that was left alone from one read as zero
// or empty.
struct Outer {
    long id = -1;
    std::string text = "default";
    bool flag = false;
    double ratio = 0;
    std::optional<Inner> inner;
    std::vector<int> numbers;
};

} // namespace

// A specialization must be declared in a namespace that encloses the template, so the unnamed
// namespace is closed around these two. They also have to come before the first ReadJsonRecord
// that uses them.
template <>
struct engine::JsonRecord<Inner> {
    static constexpr auto fields = std::make_tuple(JsonField("names", &Inner::names));
};
template <>
struct engine::JsonRecord<Outer> {
    static constexpr auto fields =
        std::make_tuple(JsonField("id", &Outer::id), JsonField("text", &Outer::text), JsonField("flag", &Outer::flag),
                        JsonField("ratio", &Outer::ratio), JsonField("inner", &Outer::inner), JsonField("numbers", &Outer::numbers));
};

namespace {

TEST(JsonRecordTest, FieldsByNameDefaultsKeptUnknownIgnored) {
    // A null leaves the default just as a missing key does, and the integer 2 is accepted for a
    // double.
    auto r = ReadJsonRecord<Outer>(R"({"id": 7, "flag": true, "ratio": 2, "inner": {"names": ["a", "b"]}, "extra": 1, "text": null})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 7);
    EXPECT_EQ(r->text, "default");
    EXPECT_TRUE(r->flag);
    EXPECT_EQ(r->ratio, 2.0);
    ASSERT_TRUE(r->inner);
    EXPECT_EQ(r->inner->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(r->numbers.empty());
}

TEST(JsonRecordTest, WrongKindsAndMalformedTextGiveNothing) {
    // One wrong value, even inside a nested record or a list, fails the whole read instead of
    // leaving a partly filled record.
    for (const char* text : {R"({"id": "7"})", R"({"inner": {"names": "a"}})", R"({"numbers": [1, "x"]})", "[1]", "{", ""})
        EXPECT_FALSE(ReadJsonRecord<Outer>(text)) << text;
}

TEST(JsonRecordTest, RoundTrip) {
    Outer o;
    o.id = 3;
    o.inner = Inner{{"x"}};
    o.numbers = {1, 2};
    auto back = ReadJsonRecord<Outer>(Json::Write(RecordToJson(o)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->id, 3);
    EXPECT_EQ(back->inner->names, (std::vector<std::string>{"x"}));
    EXPECT_EQ(back->numbers, (std::vector<int>{1, 2}));
}

TEST(JsonTest, WriterRefusesNonFiniteNumbersAndBadText) {
    // An empty string is the writer's refusal, as no JSON value is written with zero characters.
    EXPECT_EQ(Json::Write(JsonValue{{"a", std::nan("")}}), "");
    EXPECT_EQ(Json::Write(JsonValue::array({1.0, INFINITY})), "");
    EXPECT_EQ(Json::Write(JsonValue(std::string("\xff"))), "");
    // Keys keep the order they were given, b before a, and valid UTF-8 is written as it is,
    // without escapes.
    EXPECT_EQ(Json::Write(JsonValue{{"b", 1}, {"a", "ü"}}), "{\"b\":1,\"a\":\"ü\"}");
}

class LocalizationTest : public test::EngineTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(Localization::LoadTableText(R"({"languages": [{"code": "en", "name": "English"}, {"code": "ru-RU", "name": "Russian"}],
            "terms": {"days_1": {"en": "{0} day", "ru-RU": "{0} день"}, "only_en": {"en": "x"}}})"));
    }
};

TEST_F(LocalizationTest, TermsInTheCurrentLanguage) {
    EXPECT_EQ(Localization::currentLanguageCode(), "en");
    EXPECT_EQ(Localization::GetTerm("days_1"), "{0} day");
    EXPECT_EQ(Localization::GetTerm("missing"), "");
    int changes = 0;
    auto token = Localization::languageChanged().Add([&] { ++changes; });
    EXPECT_TRUE(Localization::SetLanguage("Russian"));
    EXPECT_EQ(Localization::GetTerm("days_1"), "{0} день");
    // A term without a text in the current language gives an empty string, with no fallback to
    // English.
    EXPECT_EQ(Localization::GetTerm("only_en"), "");
    EXPECT_TRUE(Localization::SetLanguage("ru-RU"));
    EXPECT_FALSE(Localization::SetLanguage("de"));
    // Of the three calls just the first changes the language: "ru-RU" is already current and
    // succeeds without an event, and "de" is not in the table.
    EXPECT_EQ(changes, 1);
    // The handler refers to a local counter, so it must be removed before the test returns.
    Localization::languageChanged().Remove(token);
}

TEST_F(LocalizationTest, MatchingOptions) {
    // The flags are tried one at a time: the first ignores case, the second lets a regional code
    // fall back to its plain language, and the third lets a plain code find a regional one.
    EXPECT_EQ(Localization::FindLanguage("EN", true, false, false), "en");
    EXPECT_EQ(Localization::FindLanguage("EN", false, false, false), "");
    EXPECT_EQ(Localization::FindLanguage("en-GB", false, true, false), "en");
    EXPECT_EQ(Localization::FindLanguage("ru", false, false, true), "ru-RU");
    EXPECT_EQ(Localization::FindLanguage("ru", false, false, false), "");
}

TEST_F(LocalizationTest, ABadTableKeepsTheOldOne) {
    EXPECT_FALSE(Localization::LoadTableText("{oops"));
    EXPECT_FALSE(Localization::LoadTable("/nonexistent/table.json"));
    EXPECT_EQ(Localization::GetTerm("days_1"), "{0} day");
}

} // namespace
