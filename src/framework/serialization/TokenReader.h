#pragma once
// Typed reads straight over token text, without copying it into tokens first: the same tokens
// and values as StringBuffer::Parse followed by StringBuffer's reads. The text must outlive the
// reader.

#include <string>
#include <string_view>

#include "src/framework/serialization/IReader.h"

namespace Game::Shapes::Engine::Serialization {

class TokenReader final : public IReader {
public:
    explicit TokenReader(std::string_view theText = {}, char theSeparator = ';')
        : mText(theText), mSeparator(theSeparator) {}

    // Starts over on other text.
    void Reset(std::string_view theText) {
        mText = theText;
        mPosition = 0;
    }
    // Whether every token has been read.
    bool AtEnd();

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
    bool ReadText(std::string_view& theToken, std::string& theStorage) override;

private:
    // The next token; false past the last one.
    bool Next(std::string_view& theToken);
    template <class T> bool ReadToken(T& theValue);
    template <class T> bool ReadNumber(T& theValue);
    // Whether a token ends at `theEnd`; if so, moves past it.
    bool EndsToken(std::size_t theEnd);

    std::string_view mText;
    std::size_t mPosition = 0;
    char mSeparator;
    std::string mUnescaped; // a token that held escaped separators
};

} // namespace Game::Shapes::Engine::Serialization
