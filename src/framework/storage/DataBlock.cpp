#include "src/framework/storage/DataBlock.h"

#include <cstdio>

namespace Game::Shapes::Engine::Storage {

// ---- DataBlock ----

void DataBlock::WriteData(TextWriter& theWriter, char theSeparator) {
    BlockWriter writer(&theWriter, theSeparator);
    WriteData(writer);
    writer.WriteBlock();
    writer.Dispose();
}

void DataBlock::ReadData(TextReader& theReader, char theSeparator) {
    BlockReader reader(&theReader, theSeparator);
    if (reader.ReadBlock()) ReadData(reader);
    reader.Dispose();
}

std::string DataBlock::GetData() {
    std::string text;
    TextWriter writer(text);
    Save(writer);
    writer.Close();
    return text;
}

void DataBlock::SetData(std::string_view theBuffer) {
    TextReader reader{std::string(theBuffer)};
    Load(reader);
}

// ---- dates ----

std::string FormatBlockDate(const ::DateTime& value) {
    int hour = value.Hour() % 12;
    if (hour == 0) hour = 12;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d_%02d:%02d", value.Year(), value.Month(), value.Day(), hour,
                  value.Minute());
    return buffer;
}

bool ParseBlockDate(std::string_view t, ::DateTime& value) {
    value = ::DateTime();
    if (t.size() != 16 || t[4] != '.' || t[7] != '.' || t[10] != '_' || t[13] != ':') return false;
    auto digits = [&](std::size_t pos, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = pos; i < pos + count; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            out = out * 10 + (t[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi;
    if (!digits(0, 4, y) || !digits(5, 2, mo) || !digits(8, 2, d) || !digits(11, 2, h) || !digits(14, 2, mi))
        return false;
    if (h < 1 || h > 12) return false;
    if (h == 12) h = 0;
    try {
        value = ::DateTime::FromParts(y, mo, d, h, mi, 0);
        return true;
    } catch (const std::exception&) {
        value = ::DateTime();
        return false;
    }
}

// ---- BlockReader ----

bool BlockReader::ReadBlock() {
    if (!mReader || mReader->EndOfStream()) return false;
    mBufferIndex = 0;
    mReader->ReadLine(mLine);
    mFields.clear();
    mHasBlock = true;
    if (mLine.empty()) return true; // a block without fields
    const std::string_view line(mLine);
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = line.find(mSeparator, start);
        if (sep == std::string_view::npos) {
            mFields.push_back(line.substr(start));
            break;
        }
        mFields.push_back(line.substr(start, sep - start));
        start = sep + 1;
    }
    return true;
}

bool BlockReader::TryReadString(std::string& theValue) {
    theValue.clear();
    std::string_view f;
    if (!Next(f)) return false;
    theValue.assign(f);
    return true;
}

bool BlockReader::TryRead(bool& theValue) {
    theValue = false;
    std::string_view f;
    if (!Next(f)) return false;
    f = Common::detail::TrimSpaces(f);
    if (Common::detail::EqualsIgnoreCase(f, "true")) return theValue = true;
    return Common::detail::EqualsIgnoreCase(f, "false");
}

bool BlockReader::TryRead(float& theValue) {
    theValue = 0;
    std::string_view f;
    if (!Next(f)) return false;
    auto v = Serialization::ParseFloat(f);
    if (!v) return false;
    theValue = *v;
    return true;
}

bool BlockReader::TryRead(double& theValue) {
    theValue = 0;
    std::string_view f;
    if (!Next(f)) return false;
    auto v = Serialization::ParseDouble(f);
    if (!v) return false;
    theValue = *v;
    return true;
}

bool BlockReader::TryRead(engine::Vector2& theValue) {
    theValue = engine::Vector2{};
    return TryRead(theValue.x) && TryRead(theValue.y);
}

bool BlockReader::TryRead(engine::Vector3& theValue) {
    theValue = engine::Vector3{};
    return TryRead(theValue.x) && TryRead(theValue.y) && TryRead(theValue.z);
}

bool BlockReader::TryRead(::DateTime& theValue) {
    theValue = ::DateTime();
    std::string_view f;
    if (!Next(f)) return false;
    return ParseBlockDate(f, theValue);
}

bool BlockReader::TryReadBits(std::vector<bool>& theBits) {
    std::string_view f;
    if (!Next(f)) return false;
    std::size_t start = 0, index = 0;
    while (index < theBits.size()) {
        const std::size_t comma = f.find(DataBlock::ArraySeparator, start);
        auto v = Serialization::ParseInteger<std::uint8_t>(
            f.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (v) theBits[index] = *v != 0;
        ++index;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return true;
}

// ---- BlockWriter ----

bool BlockWriter::WriteBitArray(const std::vector<bool>& theArray) {
    std::string joined;
    for (std::size_t i = 0; i < theArray.size(); ++i) {
        if (i) joined.push_back(DataBlock::ArraySeparator);
        joined.push_back(theArray[i] ? '1' : '0');
    }
    return Write(std::string_view(joined));
}

bool BlockWriter::WriteBlock() {
    if (!mWriter) return false;
    mBuffer.push_back('\n');
    mWriter->Write(mBuffer);
    mBuffer.clear();
    mCount = 0;
    return true;
}

} // namespace Game::Shapes::Engine::Storage
