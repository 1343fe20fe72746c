#pragma once
// Text block storage: a record is one block, a block is one line of fields separated by a TAB.
// No header, names or type marks: a record reads its fields in the order it wrote them.
//
// Field texts: strings as they are; bools "True"/"False"; integers in decimal; floats in the
// invariant general form; dates as "yyyy.MM.dd_hh:mm" (12-hour clock without a mark, so an
// afternoon time reads back twelve hours earlier - files hold that form); vectors as two or
// three float fields; enums by name; lists as one field joined by ",".

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "src/foundation/DateTime.h"
#include "src/framework/core/EnumNames.h"
#include "src/framework/serialization/InvariantText.h"
#include "src/framework/storage/TextIO.h"

namespace Game::Shapes::Engine::Storage {

class BlockReader;
class BlockWriter;

class DataBlock {
public:
    static constexpr char Separator = '\t';
    static constexpr char ArraySeparator = ',';
    static constexpr const char* DateTimeFormat = "yyyy.MM.dd_hh:mm";

    virtual ~DataBlock() = default;

    virtual void Save(TextWriter& theWriter) { WriteData(theWriter, Separator); }
    virtual void Load(TextReader& theReader) { ReadData(theReader, Separator); }
    virtual void Save(TextWriter& theWriter, char theSeparator) { WriteData(theWriter, theSeparator); }
    virtual void Load(TextReader& theReader, char theSeparator) { ReadData(theReader, theSeparator); }
    virtual void WriteData(BlockWriter& /*theWriter*/) {}
    virtual void ReadData(BlockReader& /*theReader*/) {}
    // The record's whole text, as Save writes it (ends with a line feed).
    virtual std::string GetData();
    virtual void SetData(std::string_view theBuffer);

    // One line: the record's fields.
    void WriteData(TextWriter& theWriter, char theSeparator);
    // At most one line; at the end of the text the record keeps its values.
    void ReadData(TextReader& theReader, char theSeparator);
};

std::string FormatBlockDate(const ::DateTime& value);
// Exactly "yyyy.MM.dd_hh:mm" with an hour 01..12 (12 reads as 0); false otherwise.
bool ParseBlockDate(std::string_view text, ::DateTime& value);

class BlockReader {
public:
    BlockReader(TextReader* theReader, char theSeparator);
    ~BlockReader();
    BlockReader(BlockReader&& other) noexcept = default;
    BlockReader(const BlockReader&) = delete;
    BlockReader& operator=(const BlockReader&) = delete;

    bool ReadBlock();
    bool Eob() const { return !mHasBlock || mBufferIndex >= mFields.size(); }
    int BufferLength() const { return mHasBlock ? static_cast<int>(mFields.size()) : 0; }

    bool TryReadString(std::string& theValue);
    bool TryRead(std::string& theValue) { return TryReadString(theValue); }
    bool TryRead(bool& theValue);
    bool TryRead(std::uint8_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::int16_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::uint16_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::int32_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::uint32_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::int64_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(std::uint64_t& theValue) { return TryReadInteger(theValue); }
    bool TryRead(float& theValue);
    bool TryRead(double& theValue);
    bool TryRead(engine::Vector2& theValue);
    bool TryRead(engine::Vector3& theValue);
    bool TryRead(::DateTime& theValue);

    // List fields: a growable list is cleared and gets every part that parses; a fixed-size one
    // keeps its length and has its elements overwritten where a part parses.
    template <class T>
    bool TryRead(std::vector<T>& theList);
    template <class T>
    bool TryReadFixed(std::span<T> theList);
    bool TryReadBits(std::vector<bool>& theBits);

    // A count, then that many records read by their own ReadData; false when the block ends
    // early (the records read so far stay).
    template <class TRecord>
    bool TryReadRecords(std::vector<TRecord>& theCollection);

    template <class TEnum>
    bool TryReadEnum(TEnum& theValue);

    std::string ReadString() { return ReadDefault<std::string>(); }
    bool ReadBool() { return ReadDefault<bool>(); }
    std::uint8_t ReadByte() { return ReadDefault<std::uint8_t>(); }
    std::int16_t ReadShort() { return ReadDefault<std::int16_t>(); }
    std::uint16_t ReadUShort() { return ReadDefault<std::uint16_t>(); }
    std::int32_t ReadInt() { return ReadDefault<std::int32_t>(); }
    std::uint32_t ReadUInt() { return ReadDefault<std::uint32_t>(); }
    std::uint64_t ReadULong() { return ReadDefault<std::uint64_t>(); }
    std::int64_t ReadLong() { return ReadDefault<std::int64_t>(); }
    float ReadFloat() { return ReadDefault<float>(); }
    double ReadDouble() { return ReadDefault<double>(); }
    ::DateTime ReadDateTime() { return ReadDefault<::DateTime>(); }
    engine::Vector2 ReadVector2() { return ReadDefault<engine::Vector2>(); }
    engine::Vector3 ReadVector3() { return ReadDefault<engine::Vector3>(); }
    // Throws std::invalid_argument for a text that names no member; the default without a field.
    template <class TEnum>
    TEnum ReadEnum();
    // By T's type; any other type gives T's default without reading.
    template <class T>
    T Read();

    void Dispose() {
        mReader = nullptr;
        mHasBlock = false;
        mFields.clear();
        mBufferIndex = 0;
    }

private:
    bool Next(std::string_view& field) {
        if (Eob()) return false;
        field = mFields[mBufferIndex++];
        return true;
    }
    template <class T>
    bool TryReadInteger(T& theValue) {
        theValue = 0;
        std::string_view f;
        if (!Next(f)) return false;
        auto v = Serialization::ParseInteger<T>(f);
        if (!v) return false;
        theValue = *v;
        return true;
    }
    template <class T>
    T ReadDefault() {
        T value{};
        TryRead(value);
        return value;
    }
    template <class T>
    static bool ParsePart(std::string_view part, T& value);

    char mSeparator;
    TextReader* mReader;
    std::string mLine;
    std::vector<std::string_view> mFields;
    std::size_t mBufferIndex = 0;
    bool mHasBlock = false;
};

class BlockWriter {
public:
    BlockWriter(TextWriter* theWriter, char theSeparator);
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    bool Write(std::string_view theValue) {
        BeginField();
        mBuffer.append(theValue);
        return true;
    }
    bool Write(const std::string& theValue) { return Write(std::string_view(theValue)); }
    bool Write(const char* theValue) { return Write(std::string_view(theValue ? theValue : "")); }
    bool Write(float theValue) { return Write(std::string_view(Serialization::FormatFloat(theValue))); }
    bool Write(double theValue) { return Write(std::string_view(Serialization::FormatDouble(theValue))); }
    bool Write(const ::DateTime& theValue) { return Write(std::string_view(FormatBlockDate(theValue))); }
    bool Write(const engine::Vector2& v) { return Write(v.x), Write(v.y); }
    bool Write(const engine::Vector3& v) { return Write(v.x), Write(v.y), Write(v.z); }
    // bool as "True"/"False", integers in decimal, enums by name.
    template <class T>
    bool Write(const T& theValue) {
        return Write(std::string_view(FieldText(theValue)));
    }

    bool WriteFormat(std::string_view theFormat, const std::vector<std::string>& theParams) {
        return Write(std::string_view(engine::FormatPositional(theFormat, theParams)));
    }
    template <class T>
    bool WriteArray(const std::vector<T>& theArray) {
        std::string joined;
        for (std::size_t i = 0; i < theArray.size(); ++i) {
            if (i) joined.push_back(DataBlock::ArraySeparator);
            joined += FieldText(theArray[i]);
        }
        return Write(std::string_view(joined));
    }
    bool WriteBitArray(const std::vector<bool>& theArray);
    template <class TRecord>
    bool WriteCollection(std::vector<TRecord>& theCollection) {
        Write(static_cast<std::int32_t>(theCollection.size()));
        for (TRecord& record : theCollection) record.WriteData(*this);
        return true;
    }

    // The block as one line; false without a text writer.
    bool WriteBlock();
    void Dispose() {
        mWriter = nullptr;
        mBuffer.clear();
        mCount = 0;
    }
    int Count() const { return mCount; }

private:
    void BeginField() {
        if (mCount > 0) mBuffer.push_back(mSeparator);
        ++mCount;
    }
    template <class T>
    static std::string FieldText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) return value ? "True" : "False";
        else if constexpr (std::is_enum_v<T>) return Common::EnumName(value);
        else if constexpr (std::is_same_v<T, float>) return Serialization::FormatFloat(value);
        else if constexpr (std::is_same_v<T, double>) return Serialization::FormatDouble(value);
        else if constexpr (std::is_integral_v<T>) return Serialization::FormatInteger(value);
        else if constexpr (std::is_convertible_v<const T&, std::string_view>) return std::string(std::string_view(value));
        else return engine::ToText(value);
    }

    char mSeparator;
    TextWriter* mWriter;
    std::string mBuffer;
    int mCount = 0;
};

// ---- template definitions ----

template <class T>
bool BlockReader::ParsePart(std::string_view part, T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        value.assign(part);
        return true;
    } else {
        auto v = Serialization::ParseInteger<T>(part);
        if (!v) return false;
        value = *v;
        return true;
    }
}

template <class T>
bool BlockReader::TryRead(std::vector<T>& theList) {
    static_assert(std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::uint16_t> ||
                      std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
                  "list fields hold bytes, unsigned shorts, ints or strings");
    std::string_view f;
    if (!Next(f)) return false;
    theList.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = f.find(DataBlock::ArraySeparator, start);
        T value{};
        if (ParsePart(f.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), value))
            theList.push_back(std::move(value));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

template <class T>
bool BlockReader::TryReadFixed(std::span<T> theList) {
    std::string_view f;
    if (!Next(f)) return false;
    std::size_t start = 0, index = 0;
    while (index < theList.size()) {
        const std::size_t comma = f.find(DataBlock::ArraySeparator, start);
        T value{};
        if (ParsePart(f.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start), value))
            theList[index] = std::move(value);
        ++index;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

template <class TRecord>
bool BlockReader::TryReadRecords(std::vector<TRecord>& theCollection) {
    theCollection.clear();
    std::int32_t count = 0;
    if (!TryRead(count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        if (Eob()) return false; // also bounds a hostile count by the fields really there
        TRecord record;
        record.ReadData(*this);
        theCollection.push_back(std::move(record));
    }
    return true;
}

template <class TEnum>
bool BlockReader::TryReadEnum(TEnum& theValue) {
    theValue = TEnum{};
    std::string_view f;
    if (!Next(f)) return false;
    if (!Common::TryParseEnum(f, true, theValue)) theValue = TEnum{};
    return true;
}

template <class TEnum>
TEnum BlockReader::ReadEnum() {
    TEnum value{};
    std::string_view f;
    if (!Next(f)) return value;
    if (!Common::TryParseEnum(f, true, value))
        throw std::invalid_argument("Requested value '" + std::string(f) + "' was not found.");
    return value;
}

template <class T>
T BlockReader::Read() {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int16_t> ||
                  std::is_same_v<T, std::uint16_t> || std::is_same_v<T, std::int32_t> ||
                  std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                  std::is_same_v<T, std::uint64_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                  std::is_same_v<T, ::DateTime> || std::is_same_v<T, std::string>)
        return ReadDefault<T>();
    else
        return T{};
}

} // namespace Game::Shapes::Engine::Storage
