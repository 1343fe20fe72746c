/*
 * Turns records into single lines of separated fields and back. DataBlock's text overloads wrap a
 * short-lived BlockWriter or BlockReader around the virtual WriteData and ReadData, so a record
 * deals only with fields. The writer gathers fields in a buffer until WriteBlock sends the line
 * out; the reader splits one line into views, which the TryRead calls then consume strictly by
 * position. Both take their buffers from a per-thread pool when constructed and give them back
 * when destroyed.
 */
#include "src/framework/storage/DataBlock.h"

#include <cstdio>

namespace Game::Shapes::Engine::Storage {

// ---- DataBlock ----

void DataBlock::WriteData(TextWriter& theWriter, char theSeparator) {
    BlockWriter writer(&theWriter, theSeparator);
    WriteData(writer);
    // Without this call the fields stay in the buffer. A record that wrote none still produces an
    // empty line, so line and record counts stay in step.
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
    // The braces matter: with parentheses this would declare a function instead of a reader.
    TextReader reader{std::string(theBuffer)};
    Load(reader);
}

// ---- dates ----

std::string FormatBlockDate(const ::DateTime& value) {
    // Hours 0 and 12 both become 12, and 15 becomes 3.
    int hour = value.Hour() % 12;
    if (hour == 0) hour = 12;
    const int year = value.Year(), month = value.Month(), day = value.Day(), minute = value.Minute();
    // Exactly 16 characters with no terminator, hence the explicit length below. 7 March 2024 at
    // 15:05 gives 2024.03.07_03:05.
    char b[16] = {static_cast<char>('0' + year / 1000 % 10), static_cast<char>('0' + year / 100 % 10),
                  static_cast<char>('0' + year / 10 % 10), static_cast<char>('0' + year % 10), '.',
                  static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10), '.',
                  static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10), '_',
                  static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10), ':',
                  static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10)};
    return std::string(b, 16);
}

bool ParseBlockDate(std::string_view t, ::DateTime& value) {
    value = ::DateTime();
    // The length test comes first because it makes every fixed position below valid to index.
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
    // Digits alone let through parts such as month 13, so an exception from FromParts becomes
    // false with a default date.
    try {
        value = ::DateTime::FromParts(y, mo, d, h, mi, 0);
        return true;
    } catch (const std::exception&) {
        value = ::DateTime();
        return false;
    }
}

// ---- scratch buffers ----
// One record is read or written per reader and writer, often tens of thousands in a row; their
// buffers are handed from one to the next instead of being allocated each time.

namespace {
struct Scratch {
    std::vector<std::string> lines;
    std::vector<std::vector<std::string_view>> fields;
};
// One pool per thread, so no locking is needed. Readers and writers share the lines; only readers
// use the fields.
thread_local Scratch tScratch;
} // namespace

BlockReader::BlockReader(TextReader* theReader, char theSeparator) : mSeparator(theSeparator), mReader(theReader) {
    if (!tScratch.lines.empty()) {
        mLine.swap(tScratch.lines.back());
        tScratch.lines.pop_back();
    }
    if (!tScratch.fields.empty()) {
        mFields.swap(tScratch.fields.back());
        tScratch.fields.pop_back();
    }
}

BlockReader::~BlockReader() {
    // At most eight buffers are kept, and one that grew past the limit is freed, so a single huge
    // line does not hold its memory for the thread's lifetime.
    if (tScratch.lines.size() < 8 && mLine.capacity() <= 4096) {
        mLine.clear();
        tScratch.lines.push_back(std::move(mLine));
    }
    if (tScratch.fields.size() < 8 && mFields.capacity() <= 1024) {
        mFields.clear();
        tScratch.fields.push_back(std::move(mFields));
    }
}

BlockWriter::BlockWriter(TextWriter* theWriter, char theSeparator) : mSeparator(theSeparator), mWriter(theWriter) {
    // Pooled strings were cleared on return; the first field is appended directly, so leftover
    // text would end up in the record.
    if (!tScratch.lines.empty()) {
        mBuffer.swap(tScratch.lines.back());
        tScratch.lines.pop_back();
    }
}

BlockWriter::~BlockWriter() {
    if (tScratch.lines.size() < 8 && mBuffer.capacity() <= 4096) {
        mBuffer.clear();
        tScratch.lines.push_back(std::move(mBuffer));
    }
}

// ---- BlockReader ----

bool BlockReader::ReadBlock() {
    if (!mReader || mReader->EndOfStream()) return false;
    mBufferIndex = 0;
    mReader->ReadLine(mLine);
    // The old views point into mLine, which was just overwritten, so fields are valid only until
    // the next ReadBlock.
    mFields.clear();
    mHasBlock = true;
    if (mLine.empty()) return true; // a block without fields
    const std::string_view line(mLine);
    std::size_t start = 0;
    // Neighbouring separators are not merged, which keeps positions fixed: two separators in a row
    // give an empty field between them, and n separators give n + 1 fields.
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
    // The result tells whether the text was a bool, not its value: "false" returns true, while "1"
    // returns false and leaves theValue false.
    if (Common::detail::EqualsIgnoreCase(f, "true")) return theValue = true;
    return Common::detail::EqualsIgnoreCase(f, "false");
}

bool BlockReader::TryRead(float& theValue) {
    theValue = 0;
    std::string_view f;
    // The field is consumed even if its text does not parse, so the next read moves on to the
    // following one.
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
        // Parts that do not parse leave their bit as it was: "1,0,x" read into four bits sets the
        // first two and keeps the last two.
        if (v) theBits[index] = *v != 0;
        ++index;
        if (comma == std::string_view::npos) break;
        // After a trailing comma start equals the field's length, which substr accepts, giving an
        // empty part.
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
    // An empty array still writes an empty field, so later fields keep their positions.
    return Write(std::string_view(joined));
}

bool BlockWriter::WriteBlock() {
    if (!mWriter) return false;
    mBuffer.push_back('\n');
    mWriter->Write(mBuffer);
    mBuffer.clear();
    // With the count back at zero the next field starts without a separator, so one writer can
    // produce several lines.
    mCount = 0;
    return true;
}

} // namespace Game::Shapes::Engine::Storage
