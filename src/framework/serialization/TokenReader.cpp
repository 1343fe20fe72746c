/*
 * Walks separated text in place and yields typed values without building a token list. Next finds
 * each token and returns a view into the text, or into mUnescaped when the token held an escaped
 * separator. Number reads first try to parse right at mPosition and fall back to Next and
 * ParseTokenValue, which the other typed reads use directly or through ReadToken. The fallback
 * relies on a failed quick attempt leaving mPosition where it was.
 */
#include "src/framework/serialization/TokenReader.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "src/framework/serialization/InvariantText.h"
#include "src/framework/serialization/StringBuffer.h"

namespace Game::Shapes::Engine::Serialization {

bool TokenReader::Next(std::string_view& theToken) {
    const char* const data = mText.data();
    const std::size_t n = mText.size();
    while (mPosition < n) {
        const std::size_t start = mPosition;
        std::size_t end = start;
        bool escaped = false;
        // The token ends at the first separator not written as "/" + separator.
        // Tokens are short: a plain scan beats a memchr call.
        for (; end < n; ++end) {
            if (data[end] != mSeparator) continue;
            // The test for end > start keeps the look-back inside this token, and inside the text
            // when the token starts at 0.
            if (end > start && data[end - 1] == '/') {
                escaped = true;
                continue;
            }
            break;
        }
        // Set before returning, so the token counts as consumed even if its value then fails to
        // parse.
        mPosition = end < n ? end + 1 : n;
        if (end == start) continue; // empty tokens are dropped
        if (!escaped) {
            theToken = std::string_view(data + start, end - start);
            return true;
        }
        // Every separator inside this range is escaped, so the character before each one is the
        // '/' to leave out. For "a/;b" this appends "a", then ';', then "b".
        mUnescaped.clear();
        std::size_t plain = start;
        for (std::size_t i = start; i < end; ++i) {
            if (data[i] != mSeparator) continue;
            mUnescaped.append(data + plain, i - 1 - plain);
            mUnescaped.push_back(mSeparator);
            plain = i + 1;
        }
        mUnescaped.append(data + plain, end - plain);
        theToken = mUnescaped;
        return true;
    }
    return false;
}

// Looks ahead with Next and puts the position back. Text with nothing but separators left counts
// as the end. The look-ahead can overwrite mUnescaped, so a view of an earlier unescaped token may
// not survive this call.
bool TokenReader::AtEnd() {
    const std::size_t position = mPosition;
    std::string_view token;
    const bool more = Next(token);
    mPosition = position;
    return !more;
}

template <class T> bool TokenReader::ReadToken(T& theValue) {
    theValue = T{};
    std::string_view token;
    return Next(token) && ParseTokenValue(token, theValue);
}

// Plain numbers, the usual tokens, are parsed while their end is found: a number ending at a
// separator or at the end of the text is a whole token (no "/" can precede that separator).
bool TokenReader::EndsToken(std::size_t theEnd) {
    if (theEnd < mText.size() && mText[theEnd] != mSeparator) return false;
    mPosition = theEnd < mText.size() ? theEnd + 1 : theEnd;
    return true;
}

template <class T> bool TokenReader::ReadNumber(T& theValue) {
    if constexpr (std::is_floating_point_v<T>) {
        T quick;
        const std::size_t length = ParseShortDecimalPrefix(
            std::string_view(mText.data() + mPosition, mText.size() - mPosition), quick);
        // A length of 0, or a number followed by other text, goes on to ReadToken with the
        // position unmoved.
        if (length > 0 && EndsToken(mPosition + length)) {
            theValue = quick;
            return true;
        }
    } else {
        // Up to nine digits fit any type's parsing without overflow.
        std::uint32_t quick = 0;
        std::size_t end = mPosition;
        const std::size_t last = std::min(mText.size(), mPosition + 9);
        while (end < last && mText[end] >= '0' && mText[end] <= '9')
            quick = quick * 10 + static_cast<unsigned>(mText[end++] - '0');
        // A sign, a space, an empty token or a tenth digit fails this test and is left to
        // ReadToken. So is a value too large for the type, such as 300 for std::uint8_t. EndsToken
        // comes last because it moves the position.
        if (end > mPosition && (end == mText.size() || mText[end] == mSeparator) &&
            quick <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) && EndsToken(end)) {
            theValue = static_cast<T>(quick);
            return true;
        }
    }
    return ReadToken(theValue);
}

bool TokenReader::Read(bool& v) { return ReadToken(v); }
bool TokenReader::Read(std::uint8_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::int8_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::int16_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::uint16_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::int32_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::uint32_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::int64_t& v) { return ReadNumber(v); }
bool TokenReader::Read(std::uint64_t& v) { return ReadNumber(v); }
bool TokenReader::Read(char16_t& v) { return ReadToken(v); }
bool TokenReader::Read(double& v) { return ReadNumber(v); }
bool TokenReader::Read(float& v) { return ReadNumber(v); }
bool TokenReader::Read(std::string& v) {
    v.clear();
    std::string_view token;
    if (!Next(token)) return false;
    v.assign(token);
    return true;
}
bool TokenReader::Read(::DateTime& v) { return ReadToken(v); }
// The storage goes unused because the token already lives in the text or in mUnescaped. In the
// latter case the view holds only until another escaped token is scanned.
bool TokenReader::ReadText(std::string_view& theToken, std::string& /*theStorage*/) {
    theToken = {};
    return Next(theToken);
}

} // namespace Game::Shapes::Engine::Serialization
