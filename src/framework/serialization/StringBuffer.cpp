/*
 * Holds string tokens in reusable slots, fills them by splitting text or appending formatted
 * values, and reads them back as typed values through a cursor. The size of mData is the capacity,
 * while mSize counts the live tokens; slots from mSize on may hold old text. Typed writes format
 * their value and append it with AddLast. Typed reads take the next token and pass it to the
 * ParseTokenValue overload for the type. Writes leave mPosition alone, so appended tokens can be
 * read after the earlier ones.
 */
#include "src/framework/serialization/StringBuffer.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "src/framework/serialization/InvariantText.h"

namespace Game::Shapes::Engine::Serialization {

// Only grows; a smaller or negative capacity is ignored, so no token is lost here. Growing can
// move the slots, which invalidates pointers from Next and references from Item.
void StringBuffer::SetCapacity(int theCapacity) {
    if (theCapacity >= 0 && theCapacity > static_cast<int>(mData.size())) mData.resize(static_cast<std::size_t>(theCapacity));
}

// Clears the slots that enter or leave the live range, so text left over from an earlier Clear or
// Parse never shows up as a token. The read position is not changed; if it ends up at or past the
// new size, the next read fails.
void StringBuffer::Resize(int theCount) {
    if (theCount < 0 || theCount == mSize) return;
    SetCapacity(theCount);
    if (theCount > mSize) {
        for (int i = mSize; i < theCount; ++i) mData[static_cast<std::size_t>(i)].clear();
    } else {
        for (int i = theCount; i < mSize; ++i) mData[static_cast<std::size_t>(i)].clear();
    }
    mSize = theCount;
}

// Slots between mSize and the capacity can be reached too, but filling one adds no token: ToString
// and the reads stop at mSize, and a later AddLast overwrites it.
std::string& StringBuffer::Item(int theIndex) {
    if (theIndex < 0 || theIndex >= static_cast<int>(mData.size()))
        throw std::out_of_range("StringBuffer index out of range");
    return mData[static_cast<std::size_t>(theIndex)];
}

// An empty item is stored as a token, although Parse drops empty ones: "a", "" and "b" give the
// text "a;;b", which parses back as two tokens.
void StringBuffer::AddLast(std::string theItem) {
    // Growth by doubling keeps repeated appends cheap, and the added 2 makes it work from an empty
    // buffer. Starting at capacity 1, the steps are 4, 10 and 22.
    if (static_cast<int>(mData.size()) < mSize + 1) SetCapacity(mSize * 2 + 2);
    mData[static_cast<std::size_t>(mSize)] = std::move(theItem);
    ++mSize;
}

// Replaces the content and rewinds the cursor. With ';' as separator, "a/;b;;c" gives the two
// tokens "a;b" and "c". The text must not point into this buffer's own slots, because they are
// overwritten while it is being read.
StringBuffer& StringBuffer::Parse(std::string_view theValue) {
    mSize = 0;
    mPosition = 0;
    // Tokens are built straight in their slots, reusing the slots' storage. A separator right
    // after "/" replaces that "/" and the token goes on; any other one ends the token.
    const std::size_t n = theValue.size();
    std::size_t start = 0;
    std::string* token = nullptr;
    // Claims a slot only once there is text for it, so empty tokens cost nothing. The slots grow
    // only while token is null, which keeps the pointer valid until the token ends.
    auto slot = [&]() -> std::string& {
        if (!token) {
            if (static_cast<int>(mData.size()) < mSize + 1) SetCapacity(mSize * 2 + 2);
            token = &mData[static_cast<std::size_t>(mSize)];
            token->clear();
        }
        return *token;
    };
    const char* const data = theValue.data();
    for (std::size_t i = 0; i < n; ++i) {
        // Jumps to the next separator; the loop's own increment then steps past it.
        const void* hit = std::memchr(data + i, mSeparator, n - i);
        if (!hit) break;
        i = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
        if (i > 0 && theValue[i - 1] == '/') {
            std::string& t = slot();
            // Copies up to but not including the '/', then adds the separator. The token stays
            // open, so the text that follows lands in the same slot. Only the last '/' is taken
            // out: "a//;b" becomes "a/;b".
            t.append(theValue.data() + start, i - 1 - start);
            t.push_back(mSeparator);
        } else {
            if (i > start) slot().append(theValue.data() + start, i - start);
            // The token counts only from here on; until then its slot lies outside the live range.
            if (token && !token->empty()) ++mSize;
            token = nullptr;
        }
        start = i + 1;
    }
    // The last token has no separator to close it. Text ending in an escaped separator, such as
    // "a/;", has nothing left to append but still counts its open token "a;".
    if (n > start) slot().append(theValue.data() + start, n - start);
    if (token && !token->empty()) ++mSize;
    return *this;
}

std::string StringBuffer::ToString() const {
    std::string text;
    for (int i = 0; i < mSize; ++i) {
        if (i) text.push_back(mSeparator);
        text += mData[static_cast<std::size_t>(i)];
    }
    return text;
}

// Copies the tokens only: this buffer keeps its own separator and read position. A null source
// empties it.
StringBuffer& StringBuffer::Copy(const StringBuffer* theBuffer) {
    if (!theBuffer) {
        Resize(0);
        return *this;
    }
    if (theBuffer == this) return *this;
    Resize(theBuffer->mSize);
    for (int i = 0; i < theBuffer->mSize; ++i)
        mData[static_cast<std::size_t>(i)] = theBuffer->mData[static_cast<std::size_t>(i)];
    return *this;
}

// Moves on before the token is parsed, so a token of the wrong type is consumed as well. The
// pointer holds until the slots grow or that slot is rewritten.
const std::string* StringBuffer::Next() {
    if (mPosition >= mSize) return nullptr;
    return &mData[static_cast<std::size_t>(mPosition++)];
}

// ---- token values ----

bool ParseTokenValue(std::string_view token, bool& value) {
    const std::string_view t = Common::detail::TrimSpaces(token);
    if (Common::detail::EqualsIgnoreCase(t, "true")) return value = true;
    if (Common::detail::EqualsIgnoreCase(t, "false")) return true;
    // Write(bool) stores "1" or "0", which is read here; any other nonzero integer counts as true.
    if (auto n = ParseInteger<std::int64_t>(t)) {
        value = *n != 0;
        return true;
    }
    return false;
}

namespace {

template <class T>
bool ParseIntegerToken(std::string_view token, T& value) {
    auto parsed = ParseInteger<T>(token);
    if (!parsed) return false;
    value = *parsed;
    return true;
}

// The first UTF-16 code unit of UTF-8 text; a malformed lead byte is taken as its own value.
char16_t FirstUnit(std::string_view t) {
    // The text must not be empty; the caller checks that.
    const auto b0 = static_cast<unsigned char>(t[0]);
    // Gives the low six bits of a continuation byte, or -1 if the byte is missing or not of the
    // form 10xxxxxx. The tests for >= 0 below therefore also catch text that is cut short.
    auto cont = [&](std::size_t i) -> int {
        return i < t.size() && (static_cast<unsigned char>(t[i]) & 0xC0) == 0x80 ? static_cast<unsigned char>(t[i]) & 0x3F : -1;
    };
    if (b0 < 0x80) return b0;
    // The bytes C3 A9 give (3 << 6) | 0x29, which is 0xE9.
    if ((b0 & 0xE0) == 0xC0 && cont(1) >= 0) return static_cast<char16_t>(((b0 & 0x1F) << 6) | cont(1));
    // Surrogate values are let through on purpose of the round trip: FormatTokenChar writes 0xD83D
    // as ED A0 BD, and this returns 0xD83D again.
    if ((b0 & 0xF0) == 0xE0 && cont(1) >= 0 && cont(2) >= 0)
        return static_cast<char16_t>(((b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2));
    if ((b0 & 0xF8) == 0xF0 && cont(1) >= 0 && cont(2) >= 0 && cont(3) >= 0) {
        const std::uint32_t cp = ((b0 & 0x07u) << 18) | (static_cast<std::uint32_t>(cont(1)) << 12) |
                                 (static_cast<std::uint32_t>(cont(2)) << 6) | static_cast<std::uint32_t>(cont(3));
        // A code point above 0xFFFF needs two units, and only the high surrogate is returned. For
        // U+1F600 the offset 0xF600 >> 10 is 0x3D, giving 0xD83D. Values outside the range fall
        // through to the lead byte.
        if (cp >= 0x10000 && cp <= 0x10FFFF) return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
    }
    return b0;
}

} // namespace

bool ParseTokenValue(std::string_view t, std::uint8_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::int8_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::int16_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::uint16_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::int32_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::uint32_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::int64_t& v) { return ParseIntegerToken(t, v); }
bool ParseTokenValue(std::string_view t, std::uint64_t& v) { return ParseIntegerToken(t, v); }

// Succeeds for every token. Characters after the first are ignored, spaces are not trimmed, and an
// empty token leaves the value as it was.
bool ParseTokenValue(std::string_view token, char16_t& value) {
    if (!token.empty()) value = FirstUnit(token);
    return true;
}

bool ParseTokenValue(std::string_view token, double& value) {
    auto v = ParseDouble(token);
    if (!v) return false;
    value = *v;
    return true;
}

bool ParseTokenValue(std::string_view token, float& value) {
    auto v = ParseFloat(token);
    if (!v) return false;
    value = *v;
    return true;
}

bool ParseTokenValue(std::string_view token, std::string& value) {
    value.assign(token);
    return true;
}

bool ParseTokenValue(std::string_view token, ::DateTime& value) { return ParseTokenDate(token, value); }

// ---- reads ----

template <class T>
bool StringBuffer::ReadToken(T& theValue) {
    // Reset first, because ParseTokenValue does not touch its argument when it fails; callers such
    // as Reader::ReadValue then get the type's zero.
    theValue = T{};
    const std::string* token = Next();
    return token && ParseTokenValue(*token, theValue);
}

bool StringBuffer::Read(bool& v) { return ReadToken(v); }
bool StringBuffer::Read(std::uint8_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::int8_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::int16_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::uint16_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::int32_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::uint32_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::int64_t& v) { return ReadToken(v); }
bool StringBuffer::Read(std::uint64_t& v) { return ReadToken(v); }
bool StringBuffer::Read(char16_t& v) { return ReadToken(v); }
bool StringBuffer::Read(double& v) { return ReadToken(v); }
bool StringBuffer::Read(float& v) { return ReadToken(v); }
bool StringBuffer::Read(std::string& v) { return ReadToken(v); }
bool StringBuffer::Read(::DateTime& v) { return ReadToken(v); }

// The counterpart of FirstUnit. A unit takes one to three bytes; 0x20AC, for example, becomes E2
// 82 AC.
std::string FormatTokenChar(char16_t unit) {
    std::string out;
    const unsigned u = unit;
    if (u < 0x80) {
        out.push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        // An unpaired surrogate half is written as its own three-byte form, so it reads back.
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
    return out;
}

// AddLast returns nothing, so the comma operator supplies the true that these overloads report.
bool StringBuffer::Write(bool v) { return AddLast(v ? "1" : "0"), true; }
bool StringBuffer::Write(std::uint8_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::int8_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::int16_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::uint16_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::int32_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::uint32_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::int64_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(std::uint64_t v) { return AddLast(FormatInteger(v)), true; }
bool StringBuffer::Write(char16_t v) { return AddLast(FormatTokenChar(v)), true; }
bool StringBuffer::Write(double v) { return AddLast(FormatDouble(v)), true; }
bool StringBuffer::Write(float v) { return AddLast(FormatFloat(v)), true; }
bool StringBuffer::Write(std::string_view v) { return AddLast(std::string(v)), true; }
bool StringBuffer::Write(const ::DateTime& v) { return AddLast(FormatTokenDate(v)), true; }

std::string FormatTokenDate(const ::DateTime& value) {
    // A four-digit year gives 19 characters plus the terminator; snprintf cuts off anything that
    // would not fit.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d %02d:%02d:%02d", value.Month(), value.Day(), value.Year(),
                  value.Hour(), value.Minute(), value.Second());
    return buffer;
}

namespace {

// Exactly `count` digits at `pos`.
bool Digits(std::string_view t, std::size_t pos, std::size_t count, int& out) {
    // On false, out may already hold part of the number, so callers must not use it then.
    if (pos + count > t.size()) return false;
    out = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        out = out * 10 + (t[i] - '0');
    }
    return true;
}

// FromParts throws for impossible dates, which becomes false here, and out is assigned only after
// success. Whole seconds go through FromParts, so the fraction is added to the ticks afterwards.
bool Make(int y, int mo, int d, int h, int mi, int s, std::int64_t extraTicks, DateTimeKind kind, ::DateTime& out) {
    try {
        ::DateTime made = ::DateTime::FromParts(y, mo, d, h, mi, s, kind);
        made.ticks += extraTicks;
        out = made;
        return true;
    } catch (const std::exception&) {
        return false; // not a calendar date
    }
}

} // namespace

bool ParseTokenDate(std::string_view text, ::DateTime& value) {
    const std::string_view t = Common::detail::TrimSpaces(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // The length is tested first so that the fixed positions can be indexed. Once both slashes
    // match, a later mismatch returns false without trying the other layout.
    if (t.size() >= 10 && t[2] == '/' && t[5] == '/') {
        if (!Digits(t, 0, 2, mo) || !Digits(t, 3, 2, d) || !Digits(t, 6, 4, y)) return false;
        if (t.size() == 10) return Make(y, mo, d, 0, 0, 0, 0, DateTimeKind::Unspecified, value);
        if (t.size() != 19 || t[10] != ' ' || t[13] != ':' || t[16] != ':') return false;
        if (!Digits(t, 11, 2, h) || !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s)) return false;
        return Make(y, mo, d, h, mi, s, 0, DateTimeKind::Unspecified, value);
    }
    if (t.size() >= 19 && t[4] == '-' && t[7] == '-' && (t[10] == 'T' || t[10] == ' ') && t[13] == ':' && t[16] == ':') {
        if (!Digits(t, 0, 4, y) || !Digits(t, 5, 2, mo) || !Digits(t, 8, 2, d) || !Digits(t, 11, 2, h) ||
            !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
            return false;
        std::size_t pos = 19;
        std::int64_t fraction = 0;
        if (pos < t.size() && t[pos] == '.') {
            ++pos;
            // Ticks are 100 ns, so the first digit after the point is worth 1,000,000 of them:
            // ".5" gives 5,000,000 ticks, half a second. Digits past the seventh are skipped,
            // which cuts the value rather than rounding it.
            std::int64_t scale = 1'000'000;
            std::size_t digits = 0;
            while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
                if (digits < 7) fraction += (t[pos] - '0') * scale, scale /= 10;
                ++pos, ++digits;
            }
            // A point with no digit after it is refused.
            if (digits == 0) return false;
        }
        DateTimeKind kind = DateTimeKind::Unspecified;
        if (pos < t.size() && t[pos] == 'Z') kind = DateTimeKind::Utc, ++pos;
        // Anything left over fails the parse, including a numeric offset such as "+02:00".
        if (pos != t.size()) return false;
        return Make(y, mo, d, h, mi, s, fraction, kind, value);
    }
    return false;
}

} // namespace Game::Shapes::Engine::Serialization
