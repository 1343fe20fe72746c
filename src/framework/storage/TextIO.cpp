/*
 * Turns input of several encodings into UTF-8 lines and collects output for a stream or string.
 * The reader decodes the whole text once, in its constructor, and then only moves a position
 * through it, handing out views into its own copy. The writer appends directly to a string target,
 * but gathers text for a stream in a buffer that Flush empties.
 */
#include "src/framework/storage/TextIO.h"

#include <cstdint>

#include "engine/core/Debug.h"

namespace Game::Shapes::Engine::Storage {

namespace {

void AppendUtf8(std::string& out, std::uint32_t cp) {
    // Surrogates and values past the Unicode range have no UTF-8 form and become U+FFFD; unpaired
    // UTF-16 surrogates end up here.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // For example, U+20AC gives E2 82 AC: the top 4 bits, then 6, then 6.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string FromUtf16(std::string_view b, bool bigEndian) {
    std::string out;
    out.reserve(b.size());
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto hi = static_cast<unsigned char>(b[bigEndian ? i : i + 1]);
        const auto lo = static_cast<unsigned char>(b[bigEndian ? i + 1 : i]);
        return (static_cast<std::uint32_t>(hi) << 8) | lo;
    };
    // Stops before a lone last byte, which is dropped, so unit() can read both of its bytes.
    for (std::size_t i = 0; i + 1 < b.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < b.size()) {
            const std::uint32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 10000 + F400 + 200 = 1F600 in hex. The extra step skips the low
                // half; without a valid low half, the next unit is decoded on its own.
                u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, u);
    }
    return out;
}

std::string FromUtf32(std::string_view b, bool bigEndian) {
    std::string out;
    out.reserve(b.size() / 2);
    for (std::size_t i = 0; i + 3 < b.size(); i += 4) {
        std::uint32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
            const auto byte = static_cast<unsigned char>(b[i + static_cast<std::size_t>(bigEndian ? k : 3 - k)]);
            cp = (cp << 8) | byte;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

} // namespace

TextReader::TextReader(std::string text) {
    using namespace std::string_view_literals;
    // Order matters: the little-endian UTF-32 mark begins with the UTF-16 one, so it must be
    // tested earlier. The sv suffix keeps the zero bytes inside the marks.
    if (StartsWith(text, "\xEF\xBB\xBF"sv)) mText = text.substr(3);
    else if (StartsWith(text, "\xFF\xFE\0\0"sv)) mText = FromUtf32(std::string_view(text).substr(4), false);
    else if (StartsWith(text, "\0\0\xFE\xFF"sv)) mText = FromUtf32(std::string_view(text).substr(4), true);
    else if (StartsWith(text, "\xFF\xFE"sv)) mText = FromUtf16(std::string_view(text).substr(2), false);
    else if (StartsWith(text, "\xFE\xFF"sv)) mText = FromUtf16(std::string_view(text).substr(2), true);
    else mText = std::move(text);
}

bool TextReader::ReadLine(std::string_view& line) {
    // A final line end adds no empty line: "a\n" gives one line, "a\n\n" gives "a" and an empty
    // one.
    if (mPosition >= mText.size()) return false;
    const char* begin = mText.data() + mPosition;
    const std::size_t rest = mText.size() - mPosition;
    std::size_t n = 0;
    while (n < rest && begin[n] != '\n' && begin[n] != '\r') ++n;
    line = std::string_view(begin, n);
    mPosition += n;
    if (mPosition < mText.size()) {
        if (mText[mPosition] == '\r' && mPosition + 1 < mText.size() && mText[mPosition + 1] == '\n') ++mPosition;
        ++mPosition;
    }
    return true;
}

bool TextReader::ReadLine(std::string& line) {
    std::string_view view;
    if (!ReadLine(view)) return false;
    line.assign(view);
    return true;
}

TextWriter::~TextWriter() {
    // An exception leaving a destructor would end the program, so a failed flush is logged
    // instead.
    try {
        Flush();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("text writer: unwritten text lost: ") + e.what());
    }
}

void TextWriter::Write(std::string_view text) {
    if (mString) {
        mString->append(text);
        return;
    }
    mBuffer.append(text);
    if (mBuffer.size() >= 65536) Flush();
}

void TextWriter::Write(char c) {
    if (mString) mString->push_back(c);
    else Write(std::string_view(&c, 1));
}

void TextWriter::Flush() {
    if (mStream && !mBuffer.empty()) {
        // The text leaves mBuffer before the write, so if the stream throws, a later Flush does
        // not send it twice.
        std::string pending;
        pending.swap(mBuffer);
        mStream->Write(pending);
        mStream->Flush();
    }
}

} // namespace Game::Shapes::Engine::Storage
