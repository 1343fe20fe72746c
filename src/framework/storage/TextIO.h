#pragma once
// Line-based UTF-8 text over a stream or a string.
//
// TextReader honours a byte order mark (UTF-8, UTF-16 or UTF-32, either byte order) and reads
// UTF-8 otherwise; lines end at LF, CR LF or a lone CR. TextWriter writes UTF-8 without a byte
// order mark, buffered.

#include <cstddef>
#include <string>
#include <string_view>

#include "src/framework/io/Stream.h"

namespace Game::Shapes::Engine::Storage {

class TextReader {
public:
    explicit TextReader(std::string text);
    // Reads the rest of the stream; the stream is not closed.
    explicit TextReader(IO::Stream& stream) : TextReader(stream.ReadToEnd()) {}

    bool EndOfStream() const { return mPosition >= mText.size(); }
    // The next line without its end; false at the end of the text.
    bool ReadLine(std::string& line);
    bool ReadLine(std::string_view& line); // valid while the reader lives
    // Bytes of the (decoded) text.
    std::size_t size() const { return mText.size(); }

private:
    std::string mText;
    std::size_t mPosition = 0;
};

class TextWriter {
public:
    // Into a string; Close is not needed.
    explicit TextWriter(std::string& target) : mString(&target) {}
    // Into a stream (not closed by the writer); Flush or Close writes what is buffered.
    explicit TextWriter(IO::Stream& stream) : mStream(&stream) {}
    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    void Write(std::string_view text);
    void Write(char c);
    void Flush();
    void Close() { Flush(); }

private:
    std::string* mString = nullptr;
    IO::Stream* mStream = nullptr;
    std::string mBuffer;
};

} // namespace Game::Shapes::Engine::Storage
