#pragma once
// Ogg Vorbis kept compressed and decoded while it plays: long music then costs its file size
// in memory instead of its samples, and loading it does not decode it all at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/audio/PcmData.h"

namespace engine::audio {

// The file's bytes with what its headers say.
struct EncodedOgg {
    std::vector<std::byte> bytes;
    int channels = 0;
    int frequency = 0;
    std::int64_t frames = 0;
    bool streamable = true; // false for chained files (several streams): decode those whole
};

// Reads the headers and the length (`bytes` left empty for the caller to fill); throws
// AudioDecodeError like DecodeOgg.
EncodedOgg ProbeOgg(std::span<const std::byte> file);

// Decodes one stream of an EncodedOgg on demand. Made on the main thread, then used by the
// mixer only; reading ahead in order is cheap, any other frame costs a seek.
class OggStreamReader {
public:
    explicit OggStreamReader(std::shared_ptr<const EncodedOgg> ogg);
    ~OggStreamReader();
    OggStreamReader(const OggStreamReader&) = delete;
    OggStreamReader& operator=(const OggStreamReader&) = delete;

    // The frame's first two channels (a mono frame twice); false when it cannot be decoded.
    bool Frame(std::int64_t index, float& left, float& right);
    // Damaged data met while playing.
    bool failed() const { return failed_; }

private:
    bool Fill(std::int64_t from);

    struct State;
    std::shared_ptr<const EncodedOgg> ogg_;
    std::unique_ptr<State> state_;
    std::vector<float> buffer_; // interleaved left/right
    std::int64_t bufferStart_ = 0;
    std::int64_t bufferFrames_ = 0;
    std::int64_t decodePosition_ = -1; // next frame the decoder yields; -1: unknown
    bool failed_ = false;
};

} // namespace engine::audio
