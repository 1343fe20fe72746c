/*
 * Exercises a token text format: values joined by a separator, with a slash to escape it, and the
 * numbers, bools, dates and enums stored that way. StringBuffer keeps the parsed tokens and a read
 * position, TokenReader walks the text directly, and both are run over the same inputs to show
 * that they agree. Expected results come from tables and from two independent references,
 * CorrectlyRounded for parsing and GeneralSeven for formatting. A read consumes its token even
 * when parsing fails and then sets the target to its default, which many of the read sequences
 * below depend on.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "src/framework/serialization/InvariantText.h"
#include "src/framework/serialization/ReaderWriter.h"
#include "src/framework/serialization/StringBuffer.h"
#include "src/framework/serialization/TokenReader.h"

namespace {

using namespace Game::Shapes::Engine::Serialization;

// Both equals Left | Right, 1 | 2 = 3, so a combination of the two has a name of its own.
enum class Side { None, Left, Right, Both = 3 };

std::vector<std::string> Tokens(const StringBuffer& b) {
    std::vector<std::string> out;
    auto e = b.GetEnumerator();
    while (e.MoveNext()) out.push_back(e.Current());
    return out;
}

} // namespace

// A specialisation has to stand in a namespace that encloses the template, so the unnamed
// namespace is closed around it. It must also come before the first enum read of Side, which would
// otherwise use the general template.
template <>
struct Game::Shapes::Engine::Common::EnumInfo<Side> {
    static constexpr EnumMember<Side> members[] = {
        {"None", Side::None}, {"Left", Side::Left}, {"Right", Side::Right}, {"Both", Side::Both}};
};

namespace {

TEST(TokenTextTest, ParseTable) {
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    // Empty tokens are dropped. A slash escapes only a separator right after it: in "a//;b" the
    // first slash is plain text and the second protects the semicolon, giving "a/;b".
    const Case cases[] = {
        {"", {}},
        {"a;;b", {"a", "b"}},
        {";a;", {"a"}},
        {";;a;", {"a"}},
        {"a/;b", {"a;b"}},
        {"a//;b", {"a/;b"}},
        {"a/b", {"a/b"}},
        {"/;", {";"}},
        {"1.5;2", {"1.5", "2"}},
    };
    for (const Case& c : cases) {
        StringBuffer b(c.text);
        EXPECT_EQ(Tokens(b), c.tokens) << c.text;
        // Enumerating the tokens does not move the read position.
        EXPECT_EQ(b.Position(), 0);
    }
    StringBuffer other(std::string_view("a|b/|c"), '|');
    EXPECT_EQ(Tokens(other), (std::vector<std::string>{"a", "b|c"}));
}

TEST(TokenTextTest, FloatAndDoubleTextsAreInvariantGeneral) {
    struct Case {
        float value;
        const char* text;
    };
    // Seven significant digits are kept and trailing zeros dropped. The exponent form starts below
    // 0.0001 and from 1E+07 upwards, so 1234567 stays plain while 12345678 becomes 1.234568E+07.
    const Case floats[] = {
        {1.5f, "1.5"}, {2.0f, "2"}, {12345678.0f, "1.234568E+07"}, {0.00001f, "1E-05"}, {0.0001f, "0.0001"},
        {-0.25f, "-0.25"}, {1234567.0f, "1234567"}, {0.1f, "0.1"}, {3.14159274f, "3.141593"}, {0.0f, "0"},
        {1e30f, "1E+30"}, {-1.5e-10f, "-1.5E-10"}, {100.0f, "100"},
        {std::numeric_limits<float>::infinity(), "Infinity"}, {-std::numeric_limits<float>::infinity(), "-Infinity"},
        // Rounding at the seventh digit, carries into the next power of ten, and the ends of the
        // float range (past which the rounding conversion decides on its own).
        {16777216.0f, "1.677722E+07"}, {9999999.0f, "9999999"}, {0.33333334f, "0.3333333"}, {99999.995f, "99999.99"},
        {1234567.5f, "1234568"}, {0.000123456789f, "0.0001234568"}, {1e28f, "9.999999E+27"},
        {std::numeric_limits<float>::max(), "3.402823E+38"}, {std::numeric_limits<float>::min(), "1.175494E-38"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
    };
    for (const Case& c : floats) EXPECT_EQ(FormatFloat(c.value), c.text) << c.text;
    EXPECT_EQ(FormatFloat(std::nanf("")), "NaN");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    // Doubles keep fifteen digits, so the fifteen-digit integer below stays plain and the
    // sixteen-digit one is rounded and gets an exponent.
    EXPECT_EQ(FormatDouble(1.0 / 3.0), "0.333333333333333");
    EXPECT_EQ(FormatDouble(123456789012345.0), "123456789012345");
    EXPECT_EQ(FormatDouble(1234567890123456.0), "1.23456789012346E+15");
    EXPECT_EQ(FormatDouble(1e-300), "1E-300");

    StringBuffer b;
    b.Write(1.5f);
    b.Write(2.0f);
    EXPECT_EQ(b.ToString(), "1.5;2");
}

TEST(TokenTextTest, NumbersReadBackAndBadTokensFail) {
    // Every written float reads back to the same value at the written precision.
    for (float v : {1.5f, 12345678.0f, 0.00001f, 3.14159274f, -7.25e-20f, 65504.0f}) {
        StringBuffer b;
        b.Write(v);
        StringBuffer r(b.ToString());
        float back = 0;
        ASSERT_TRUE(r.Read(back));
        // Compares texts rather than bits, because seven digits are not enough to tell all floats
        // apart.
        EXPECT_EQ(FormatFloat(back), FormatFloat(v));
    }
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Surrounding spaces, a plus sign and a missing digit on one side of the point are fine. A
    // comma, hexadecimal, a bare exponent and a value beyond the range of double are not; 1e999
    // fails instead of becoming infinity.
    const Case reals[] = {
        {" 2.5 ", true, 2.5}, {"+1e3", true, 1000}, {"-.5", true, -0.5}, {"5.", true, 5}, {"1E-05", true, 1e-05},
        {"1,5", false, 0}, {"abc", false, 0}, {"inf", false, 0}, {"0x10", false, 0}, {"", false, 0}, {"1e", false, 0},
        {"--1", false, 0}, {"1e999", false, 0},
    };
    for (const Case& c : reals) {
        StringBuffer b;
        // Adds the text as exactly one token. Parsing it would drop the empty case altogether.
        b.AddLast(c.text);
        // Starts at a value no case expects, so a failure has to write the 0 itself.
        double v = 99;
        EXPECT_EQ(b.Read(v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(b.Position(), 1) << c.text; // consumed even when it does not parse
    }
    StringBuffer special("NaN;Infinity;-Infinity");
    double d = 0;
    EXPECT_TRUE(special.Read(d) && std::isnan(d));
    EXPECT_TRUE(special.Read(d) && d == std::numeric_limits<double>::infinity());
    EXPECT_TRUE(special.Read(d) && d == -std::numeric_limits<double>::infinity());
}

TEST(TokenTextTest, IntegersAndBytes) {
    StringBuffer b;
    b.Write(std::uint8_t{255});
    b.Write(std::int32_t{-42});
    b.Write(std::int64_t{std::numeric_limits<std::int64_t>::min()});
    b.Write(std::uint64_t{18446744073709551615ull});
    EXPECT_EQ(b.ToString(), "255;-42;-9223372036854775808;18446744073709551615");
    std::uint8_t byte = 0;
    std::int32_t i = 0;
    std::int64_t l = 0;
    std::uint64_t u = 0;
    EXPECT_TRUE(b.Read(byte) && byte == 255);
    EXPECT_TRUE(b.Read(i) && i == -42);
    EXPECT_TRUE(b.Read(l) && l == std::numeric_limits<std::int64_t>::min());
    EXPECT_TRUE(b.Read(u) && u == 18446744073709551615ull);

    // Each read takes the next token, failed or not. 256 exceeds a uint8, -129 is below an int8,
    // 2147483648 is one past the int32 maximum, -1 does not fit an unsigned type and 1.0 is not an
    // integer text.
    StringBuffer bad("256; +7 ;-129;2147483648;-1;1.0;x");
    EXPECT_FALSE(bad.Read(byte));
    EXPECT_EQ(byte, 0);
    std::int8_t sb = 0;
    EXPECT_TRUE(bad.Read(sb) && sb == 7);
    EXPECT_FALSE(bad.Read(sb));
    EXPECT_FALSE(bad.Read(i));
    std::uint32_t ui = 5;
    EXPECT_FALSE(bad.Read(ui));
    EXPECT_EQ(ui, 0u);
    EXPECT_FALSE(bad.Read(i));
    EXPECT_FALSE(bad.Read(i));
    // After the last token: default and false, position unchanged.
    EXPECT_FALSE(bad.Read(i));
    EXPECT_EQ(bad.Position(), bad.Size());
    std::string s = "x";
    EXPECT_FALSE(bad.Read(s));
    EXPECT_EQ(s, "");
}

TEST(TokenTextTest, BoolsCharsAndStrings) {
    StringBuffer w;
    w.Write(true);
    w.Write(false);
    EXPECT_EQ(w.ToString(), "1;0");
    struct Case {
        const char* text;
        bool ok, value;
    };
    // Words match in any letter case and with spaces around them, and a number is true unless it
    // is zero, so -3 is true.
    const Case cases[] = {{"TRUE", true, true}, {"true", true, true}, {" true ", true, true}, {"1", true, true},
                          {"-3", true, true},   {"0", true, false},   {"False", true, false}, {"yes", false, false}};
    for (const Case& c : cases) {
        StringBuffer b;
        b.AddLast(c.text);
        // Starts as the opposite of the expected value, so a read that writes nothing is caught.
        bool v = !c.value;
        EXPECT_EQ(b.Read(v), c.ok) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }

    StringBuffer chars;
    chars.Write(u'\u00e9');
    chars.Write(u'Z');
    chars.Resize(3); // an empty token
    char16_t c = 0;
    EXPECT_TRUE(chars.Read(c) && c == u'\u00e9');
    EXPECT_TRUE(chars.Read(c) && c == u'Z');
    // For a character an empty token is a valid zero, whereas an empty token fails as a number.
    EXPECT_TRUE(chars.Read(c));
    EXPECT_EQ(c, 0);

    StringBuffer strings;
    strings.Write("x;y");
    // Write stores the text as one token and does not escape the separator inside it, so the same
    // text parsed again splits into two tokens.
    EXPECT_EQ(strings.ToString(), "x;y");
    EXPECT_EQ(StringBuffer(strings.ToString()).Size(), 2);
    EXPECT_EQ(Reader::ReadAllStrings(strings, ','), "x;y");
}

TEST(TokenTextTest, DatesUseTheInvariantGeneralForm) {
    StringBuffer b;
    b.Write(::DateTime::FromParts(2024, 3, 5, 15, 30, 45));
    EXPECT_EQ(b.ToString(), "03/05/2024 15:30:45");
    ::DateTime d;
    ASSERT_TRUE(StringBuffer(b.ToString()).Read(d));
    EXPECT_EQ(d, ::DateTime::FromParts(2024, 3, 5, 15, 30, 45));
    // The ISO form is accepted too; its trailing Z marks the time as UTC and leaves the hour
    // unshifted.
    ASSERT_TRUE(StringBuffer("2024-03-05T15:30:45Z").Read(d));
    EXPECT_EQ(d.kind, DateTimeKind::Utc);
    EXPECT_EQ(d.Hour(), 15);
    for (const char* bad : {"13/40/2024 10:00:00", "03/05/2024 25:00:00", "03-05-2024", "x"}) {
        StringBuffer r;
        r.AddLast(bad);
        EXPECT_FALSE(r.Read(d)) << bad;
        // A failed read replaces the date left by the earlier success with the default one.
        EXPECT_EQ(d, ::DateTime()) << bad;
    }
}

TEST(TokenTextTest, EnumsByName) {
    // An unknown name still counts as a successful read and gives None; false is returned when no
    // token is left. A comma-separated list combines its values, 1 | 2 = 3, and a number is taken
    // as the value.
    StringBuffer b("left;nonsense;Left, Right;2");
    Side s = Side::Right;
    EXPECT_TRUE(Reader::TryReadEnum(b, s));
    EXPECT_EQ(s, Side::Left);
    EXPECT_TRUE(Reader::TryReadEnum(b, s));
    EXPECT_EQ(s, Side::None);
    EXPECT_TRUE(Reader::TryReadEnum(b, s));
    EXPECT_EQ(s, Side::Both);
    EXPECT_TRUE(Reader::TryReadEnum(b, s));
    EXPECT_EQ(s, Side::Right);
    EXPECT_FALSE(Reader::TryReadEnum(b, s));
    EXPECT_EQ(s, Side::None);
}

TEST(TokenTextTest, CapacityResizeAndCopy) {
    StringBuffer b;
    EXPECT_EQ(b.Capacity(), 1);
    std::vector<int> capacities;
    for (int i = 0; i < 5; ++i) {
        b.AddLast("t");
        capacities.push_back(b.Capacity());
    }
    // A full buffer grows to twice its capacity plus two: 1 becomes 4 at the second token and 4
    // becomes 10 at the fifth.
    EXPECT_EQ(capacities, (std::vector<int>{1, 4, 4, 4, 10}));

    StringBuffer empty;
    empty.Resize(3);
    EXPECT_EQ(empty.ToString(), ";;");
    // Three empty tokens are written as two separators, but parsing drops empty tokens, so such a
    // buffer does not survive the trip through text.
    EXPECT_EQ(StringBuffer(empty.ToString()).Size(), 0);
    empty.SetCapacity(1); // never shrinks
    EXPECT_EQ(empty.Capacity(), 3);
    EXPECT_THROW(empty.Item(3), std::out_of_range);
    // Item gives access to the stored token itself, so assigning to it changes the buffer.
    empty.Item(2) = "slot";
    EXPECT_EQ(empty.ToString(), ";;slot");

    StringBuffer three("a;b;c"), one("z");
    // Copy replaces the old contents, and a null source leaves the buffer empty.
    one.Copy(&three);
    EXPECT_EQ(one.ToString(), "a;b;c");
    one.Copy(nullptr);
    EXPECT_EQ(one.Size(), 0);
}

TEST(TokenTextTest, CollectionsReadUntilFailureAndWriteWithoutCount) {
    StringBuffer b("1;2;x;4");
    std::vector<int> ints{9};
    // The list is cleared first, so the 9 disappears. Reading stops at x, and the call still
    // returns true with what it had collected.
    EXPECT_TRUE(Reader::Read(&b, &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.Position(), 3); // the failing token is consumed
    EXPECT_FALSE(Reader::Read<int>(nullptr, &ints));

    StringBuffer out;
    const std::vector<float> floats{1.5f, 2.0f};
    EXPECT_TRUE(Writer::Write(&out, &floats));
    const std::vector<std::string> strings{"a", "b"};
    EXPECT_TRUE(Writer::Write(&out, &strings));
    EXPECT_EQ(out.ToString(), "1.5;2;a;b");
    const std::vector<double> doubles{1.0};
    // Unsupported element types throw, so a forgotten type shows up at once instead of silently
    // losing data.
    EXPECT_THROW(Writer::Write(&out, &doubles), std::logic_error);
    std::vector<std::vector<int>> nested;
    EXPECT_THROW(Reader::Read(&b, &nested), std::logic_error);
}

} // namespace

namespace {

// Every value of the token reader, as the strings a buffer parsed from the same text holds.
std::vector<std::string> ReaderTokens(std::string_view text) {
    TokenReader reader(text);
    std::vector<std::string> out;
    std::string token;
    while (reader.Read(token)) out.push_back(token);
    return out;
}

TEST(TokenTextTest, TokenReaderReadsWhatTheBufferParses) {
    // Mixes empty tokens, escapes at the start and end of a text, a trailing slash, spaces and
    // malformed or oversized numbers, the places where two separate parsers are likeliest to
    // differ.
    const char* const texts[] = {"",          ";",     "a;;b",       ";a;",     ";;a;",         "a/;b",     "a//;b",
                                 "a/b",       "/;",    "/;/;",       "/",       "a/",           "1.5;2",    "x;/;;y",
                                 ";;;",       "12;-3", " 4 ;5e2",    "1.5.5;7", "99999999999;1", "-;.;5.", "a/;/;b;;c"};
    for (const char* text : texts) {
        EXPECT_EQ(ReaderTokens(text), Tokens(StringBuffer(text))) << text;
        // Typed reads in turn give the same values and results from both.
        StringBuffer buffer(text);
        TokenReader reader(text);
        // Four rounds of three reads make twelve, more than any of the texts has tokens, so the
        // behaviour past the end is compared as well.
        for (int i = 0; i < 4; ++i) {
            // Both begin at 7, so a side that fails without writing its default would stand out.
            float f1 = 7, f2 = 7;
            EXPECT_EQ(buffer.Read(f1), reader.Read(f2)) << text;
            EXPECT_EQ(f1, f2) << text;
            std::int32_t i1 = 7, i2 = 7;
            EXPECT_EQ(buffer.Read(i1), reader.Read(i2)) << text;
            EXPECT_EQ(i1, i2) << text;
            std::uint8_t b1 = 7, b2 = 7;
            EXPECT_EQ(buffer.Read(b1), reader.Read(b2)) << text;
            EXPECT_EQ(b1, b2) << text;
        }
        EXPECT_TRUE(reader.AtEnd()) << text;
    }
    TokenReader reader("1;2");
    int one = 0;
    EXPECT_FALSE(reader.AtEnd());
    EXPECT_TRUE(reader.Read(one));
    // Drops the unread 2 and starts over on the new text.
    reader.Reset("5");
    EXPECT_TRUE(reader.Read(one));
    EXPECT_EQ(one, 5);
    EXPECT_TRUE(reader.AtEnd());
}

// The reference for parsing: std::from_chars returns the nearest representable value. It accepts a
// leading minus but no plus, which suits the texts generated below.
template <class T>
T CorrectlyRounded(const std::string& text) {
    T value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

TEST(TokenTextTest, PlainDecimalsReadAsTheCorrectlyRoundedValue) {
    // Decimals of every length around the shortcut's limits, both signs, any point position.
    std::uint64_t state = 88172645463325252ull;
    // A xorshift generator with a fixed start, so each run tests the same numbers. The state must
    // not be zero, because shifts and xors of zero stay zero.
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int n = 0; n < 200000; ++n) {
        const int digits = 1 + static_cast<int>(next() % 18);
        std::string text = next() % 2 ? "-" : "";
        const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 1));
        for (int d = 0; d < digits; ++d) {
            // With five digits and point 2 the text looks like 12.345. Point 0 and point 5 both
            // leave it out, so plain integers occur as well.
            if (d == point && d > 0) text.push_back('.');
            text.push_back(static_cast<char>('0' + next() % 10));
        }
        const float f = ParseFloat(text).value_or(-1);
        const double d = ParseDouble(text).value_or(-1);
        // Compares bits, since == would treat -0 and 0 as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(CorrectlyRounded<float>(text))) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(CorrectlyRounded<double>(text))) << text;
        // The first copy ends at a separator and the second at the end of the text, so both ways
        // of ending a number are read. again holds the second.
        const std::string twice = text + ";" + text;
        TokenReader reader(twice);
        float again = 0;
        ASSERT_TRUE(reader.Read(again) && reader.Read(again)) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(again), std::bit_cast<std::uint32_t>(f)) << text;
    }
    EXPECT_TRUE(std::signbit(ParseFloat("-0").value()));
    EXPECT_TRUE(std::signbit(ParseDouble("-0.0").value()));
}

// The general format with seven significant digits, by way of printf's rounding.
std::string GeneralSeven(float value) {
    char text[32];
    // Gives one digit, the point and six more, already rounded, such as 1.234568E+07 for 12345678.
    std::snprintf(text, sizeof text, "%.6E", static_cast<double>(value));
    std::string s = text;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const std::size_t e = s.find('E');
    const int exponent = std::stoi(s.substr(e + 1));
    // Joins the digit before the point with those after it: 1.234568E+07 gives 1234568, with the
    // exponent 7 kept apart.
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string out = negative ? "-" : "";
    // Exponents from -4 to 6 use the plain form, the rest the exponent form.
    if (exponent < -4 || exponent >= 7) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char tail[16];
        // The exponent always has a sign and at least two digits, as in 1E-05.
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
        return out + tail;
    }
    // For 0.0001 the exponent is -4, so three zeros go between the point and the digit.
    if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    // For 100 the digits are just 1 while three places are needed, so two zeros are put back.
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

TEST(TokenTextTest, FloatTextsAtEveryPowerOfTen) {
    // The decimal exponent is found from the binary one; the floats nearest each power of ten
    // are where a wrong one would show.
    for (int power = -45; power <= 38; ++power) {
        const float near = std::strtof(("1e" + std::to_string(power)).c_str(), nullptr);
        float below = near, above = near;
        // The first step tests the nearest float itself, and the next three move one float further
        // away on each side.
        for (int step = 0; step < 4; ++step) {
            for (float v : {below, above, -below, -above}) {
                // Stepping down from the smallest float reaches zero, which has no decimal
                // exponent to check.
                if (v == 0 || std::isinf(v)) continue;
                EXPECT_EQ(FormatFloat(v), GeneralSeven(v)) << power;
                char out[kNumberTextSize];
                // The overload that fills a caller's buffer returns the length, and its text must
                // match the one returned as a string.
                EXPECT_EQ(std::string(out, FormatFloat(out, v)), FormatFloat(v));
            }
            below = std::nextafter(below, 0.0f);
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
        }
    }
    std::uint32_t state = 2463534242u;
    for (int n = 0; n < 100000; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Using random bits as a float spreads the samples over the whole range of exponents, tiny
        // values included.
        const float v = std::bit_cast<float>(state);
        // GeneralSeven looks for an exponent, which printf does not write for infinity or NaN.
        if (std::isfinite(v) && v != 0) {
            // Prints the bit pattern on failure, so the value can be reproduced exactly.
            ASSERT_EQ(FormatFloat(v), GeneralSeven(v)) << state;
        }
    }
}

} // namespace

namespace {

TEST(TokenTextTest, EnumsByNameStraightFromTokenText) {
    // Empty tokens are dropped and an escaped separator stays in its token, as with a buffer.
    Game::Shapes::Engine::Serialization::TokenReader r("left;;RIGHT;Le/;ft;left, right;nonsense");
    Side s = Side::Right;
    // The escaped separator makes the third token "Le;ft", which is no name and so reads as None,
    // just like the last one.
    for (Side expected : {Side::Left, Side::Right, Side::None, Side::Both, Side::None}) {
        EXPECT_TRUE(Reader::TryReadEnum(r, s));
        EXPECT_EQ(s, expected);
    }
    s = Side::Right;
    EXPECT_FALSE(Reader::TryReadEnum(r, s));
    EXPECT_EQ(s, Side::None);
}

TEST(TokenTextTest, EnumNamesWithAndWithoutLetterCase) {
    struct Case {
        const char* text;
        bool ignoreCase;
        bool ok;
        Side value;
    };
    // Here, unlike in TryReadEnum, an unknown name is a failure. A prefix such as "Lef" or a
    // longer word such as "Lefts" must not match, and a lone minus is not a number.
    const Case cases[] = {
        {"Right", false, true, Side::Right}, {"right", false, false, Side::None}, {"RIGHT", true, true, Side::Right},
        {" Left ", false, true, Side::Left}, {"Lef", true, false, Side::None},   {"Lefts", true, false, Side::None},
        {"", true, false, Side::None},       {"Both", false, true, Side::Both},  {"left,right", true, true, Side::Both},
        {"3", false, true, Side::Both},      {"-", true, false, Side::None},
    };
    for (const Case& c : cases) {
        Side value = Side::None;
        EXPECT_EQ(Game::Shapes::Engine::Common::TryParseEnum(c.text, c.ignoreCase, value), c.ok) << c.text;
        // The value is checked only after a success, so the None in the failing rows is a mere
        // filler.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

} // namespace

namespace {

TEST(TokenTextTest, SevenDigitsCanRoundUpToAPowerOfTen) {
    // The float above 1e28 is written as "1E+28", which reads as the float below it; that one
    // is written with its own digits, and from then on the text stays.
    const float above = std::nextafter(1e28f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(FormatFloat(above), "1E+28");
    float back = 0;
    ASSERT_TRUE(StringBuffer("1E+28").Read(back));
    // The literal 1e28f and the text 1E+28 both pick the float nearest to that number, so back is
    // the value that above was stepped up from.
    EXPECT_LT(back, above);
    EXPECT_EQ(FormatFloat(back), "9.999999E+27");
    float again = 0;
    ASSERT_TRUE(StringBuffer(FormatFloat(back)).Read(again));
    EXPECT_EQ(again, back);
}

} // namespace
