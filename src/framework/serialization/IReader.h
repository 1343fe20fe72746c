#pragma once
// Typed token readers and writers. Each Read takes the next token and returns whether it held a
// value of the type (the value is the type's default otherwise); each Write appends one token.

#include <cstdint>
#include <string>
#include <string_view>

#include "src/foundation/DateTime.h"

namespace Game::Shapes::Engine::Serialization {

class IReader {
public:
    virtual ~IReader() = default;
    virtual bool Read(bool& theValue) = 0;
    virtual bool Read(std::uint8_t& theValue) = 0;
    virtual bool Read(std::int8_t& theValue) = 0;
    virtual bool Read(std::int16_t& theValue) = 0;
    virtual bool Read(std::uint16_t& theValue) = 0;
    virtual bool Read(std::int32_t& theValue) = 0;
    virtual bool Read(std::uint32_t& theValue) = 0;
    virtual bool Read(std::int64_t& theValue) = 0;
    virtual bool Read(std::uint64_t& theValue) = 0;
    virtual bool Read(char16_t& theValue) = 0;
    virtual bool Read(double& theValue) = 0;
    virtual bool Read(float& theValue) = 0;
    virtual bool Read(std::string& theValue) = 0;
    virtual bool Read(::DateTime& theValue) = 0;
    // The next token as text: in `theStorage`, or straight from the reader's own text (valid
    // until the next read) for readers that can. False, with an empty token, when there is none.
    virtual bool ReadText(std::string_view& theToken, std::string& theStorage) {
        const bool read = Read(theStorage);
        theToken = read ? std::string_view(theStorage) : std::string_view();
        return read;
    }
};

class IWriter {
public:
    virtual ~IWriter() = default;
    virtual bool Write(bool theValue) = 0;
    virtual bool Write(std::uint8_t theValue) = 0;
    virtual bool Write(std::int8_t theValue) = 0;
    virtual bool Write(std::int16_t theValue) = 0;
    virtual bool Write(std::uint16_t theValue) = 0;
    virtual bool Write(std::int32_t theValue) = 0;
    virtual bool Write(std::uint32_t theValue) = 0;
    virtual bool Write(std::int64_t theValue) = 0;
    virtual bool Write(std::uint64_t theValue) = 0;
    virtual bool Write(char16_t theValue) = 0;
    virtual bool Write(double theValue) = 0;
    virtual bool Write(float theValue) = 0;
    virtual bool Write(std::string_view theValue) = 0;
    virtual bool Write(const ::DateTime& theValue) = 0;
    // Keeps string literals from converting to bool.
    bool Write(const char* theValue) { return Write(std::string_view(theValue ? theValue : "")); }
    bool Write(const std::string& theValue) { return Write(std::string_view(theValue)); }
};

class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual bool Serialize(IWriter& theWriter) const = 0;
    virtual bool Deserialize(IReader& theReader) = 0;
};

} // namespace Game::Shapes::Engine::Serialization
