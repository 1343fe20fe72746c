#pragma once
// Token text: values as string tokens joined by one separator (";" by default).
//
// Parse drops empty tokens and turns "/" followed by the separator into the separator; the text
// form joins the tokens without escaping, so a token holding the separator reads back as two.
// There are no counts or type marks: a reader reads tokens in the order they were written.

#include <string>
#include <string_view>
#include <vector>

#include "src/framework/serialization/ArrayEnumerator.h"
#include "src/framework/serialization/IReader.h"

namespace Game::Shapes::Engine::Serialization {

class StringBuffer final : public IReader, public IWriter {
public:
    StringBuffer() { SetCapacity(1); }
    explicit StringBuffer(char theSeparator) : mSeparator(theSeparator) { SetCapacity(1); }
    explicit StringBuffer(int theCapacity) { SetCapacity(theCapacity); }
    explicit StringBuffer(std::string_view theValue) { Parse(theValue); }
    StringBuffer(std::string_view theValue, char theSeparator) : mSeparator(theSeparator) { Parse(theValue); }

    int Capacity() const { return static_cast<int>(mData.size()); }
    void SetCapacity(int theCapacity);
    int Size() const { return mSize; }
    void Resize(int theCount);
    int Position() const { return mPosition; }
    char Separator() const { return mSeparator; }

    // The slot itself; the index must be below the capacity (std::out_of_range otherwise).
    std::string& Item(int theIndex);

    void AddLast(std::string theItem);
    void Clear() { mSize = mPosition = 0; }
    StringBuffer& Parse(std::string_view theValue);
    std::string ToString() const;
    StringBuffer& Copy(const StringBuffer* theBuffer);

    Collections::ArrayEnumerator<std::string> GetEnumerator() const { return {&mData, 0, mSize}; }

    using IWriter::Write;
    bool Read(bool& theValue) override;
    bool Read(std::uint8_t& theValue) override;
    bool Read(std::int8_t& theValue) override;
    bool Read(std::int16_t& theValue) override;
    bool Read(std::uint16_t& theValue) override;
    bool Read(std::int32_t& theValue) override;
    bool Read(std::uint32_t& theValue) override;
    bool Read(std::int64_t& theValue) override;
    bool Read(std::uint64_t& theValue) override;
    bool Read(char16_t& theValue) override;
    bool Read(double& theValue) override;
    bool Read(float& theValue) override;
    bool Read(std::string& theValue) override;
    bool Read(::DateTime& theValue) override;

    bool Write(bool theValue) override;
    bool Write(std::uint8_t theValue) override;
    bool Write(std::int8_t theValue) override;
    bool Write(std::int16_t theValue) override;
    bool Write(std::uint16_t theValue) override;
    bool Write(std::int32_t theValue) override;
    bool Write(std::uint32_t theValue) override;
    bool Write(std::int64_t theValue) override;
    bool Write(std::uint64_t theValue) override;
    bool Write(char16_t theValue) override;
    bool Write(double theValue) override;
    bool Write(float theValue) override;
    bool Write(std::string_view theValue) override;
    bool Write(const ::DateTime& theValue) override;

private:
    // The next token, or null past the last one (the position then stays).
    const std::string* Next();
    template <class T>
    bool ReadToken(T& theValue);

    std::vector<std::string> mData;
    int mSize = 0;
    int mPosition = 0;
    char mSeparator = ';';
};

// One token's value, as the typed reads take it: true when the token holds a value of the type.
// `value` is left as it was when the token holds none.
bool ParseTokenValue(std::string_view token, bool& value);
bool ParseTokenValue(std::string_view token, std::uint8_t& value);
bool ParseTokenValue(std::string_view token, std::int8_t& value);
bool ParseTokenValue(std::string_view token, std::int16_t& value);
bool ParseTokenValue(std::string_view token, std::uint16_t& value);
bool ParseTokenValue(std::string_view token, std::int32_t& value);
bool ParseTokenValue(std::string_view token, std::uint32_t& value);
bool ParseTokenValue(std::string_view token, std::int64_t& value);
bool ParseTokenValue(std::string_view token, std::uint64_t& value);
bool ParseTokenValue(std::string_view token, char16_t& value);
bool ParseTokenValue(std::string_view token, double& value);
bool ParseTokenValue(std::string_view token, float& value);
bool ParseTokenValue(std::string_view token, std::string& value);
bool ParseTokenValue(std::string_view token, ::DateTime& value);

// The token text of a UTF-16 code unit: its UTF-8 form (an unpaired surrogate as three bytes).
std::string FormatTokenChar(char16_t unit);

// The token text of a date: "MM/dd/yyyy HH:mm:ss" (24-hour clock, no fraction, no zone).
std::string FormatTokenDate(const ::DateTime& value);
// Reads that form, a date alone ("MM/dd/yyyy"), or "yyyy-MM-ddTHH:mm:ss[.fffffff][Z]";
// a "Z" makes the kind UTC.
bool ParseTokenDate(std::string_view text, ::DateTime& value);

} // namespace Game::Shapes::Engine::Serialization
