/*
 * Checks Ogg Vorbis data and decodes it piece by piece during playback. ProbeOgg opens the bytes
 * once for their format and length, while a reader keeps its own decoder open and serves single
 * frames from a small stereo buffer. Frame answers from that buffer and calls Fill on a miss,
 * which reads on or seeks first. A decoder error or failed seek sets failed_, after which Fill
 * refuses every request.
 */
#include "engine/audio/OggStream.h"

#include "engine/audio/OggDecoder.h"
#include "engine/audio/OggMemoryIo.h"

namespace engine::audio {

namespace {

constexpr std::int64_t kChunkFrames = 2048;

} // namespace

// The decoder keeps a pointer to stream, so both live in one heap object whose address stays fixed
// while the reader exists.
struct OggStreamReader::State {
    OggMemorySource stream;
    OggVorbis_File file;
    bool open = false;
};

EncodedOgg ProbeOgg(std::span<const std::byte> file) {
    OggMemorySource stream{file.data(), file.size(), 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks = OggMemoryCallbacks();
    if (!LooksLikeOgg(file)) throw AudioDecodeError("not an Ogg file (no OggS header)");
    if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) < 0)
        throw AudioDecodeError("Ogg Vorbis: damaged or not Vorbis data");
    EncodedOgg ogg;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    const bool ok = info && info->channels >= 1 && info->channels <= 8 && info->rate >= 1000 &&
                    info->rate <= 384000 && total >= 0;
    if (ok) {
        ogg.channels = info->channels;
        ogg.frequency = static_cast<int>(info->rate);
        ogg.frames = total;
        ogg.streamable = ov_streams(&vf) == 1;
    }
    // Runs before the throw below, so the decoder's memory is released for rejected files too.
    ov_clear(&vf);
    if (!ok) throw AudioDecodeError("Ogg Vorbis: unsupported channel count or sample rate, or no length");
    return ogg;
}

OggStreamReader::OggStreamReader(std::shared_ptr<const EncodedOgg> ogg)
    : ogg_(std::move(ogg)), state_(std::make_unique<State>()) {
    state_->stream = OggMemorySource{ogg_->bytes.data(), ogg_->bytes.size(), 0};
    const ov_callbacks callbacks = OggMemoryCallbacks();
    state_->open = ov_open_callbacks(&state_->stream, &state_->file, nullptr, 0, callbacks) == 0;
    failed_ = !state_->open;
    decodePosition_ = 0;
    buffer_.resize(static_cast<std::size_t>(kChunkFrames) * 2);
}

OggStreamReader::~OggStreamReader() {
    if (state_->open) ov_clear(&state_->file);
}

bool OggStreamReader::Fill(std::int64_t from) {
    if (failed_) return false;
    // Reading on in order keeps the last frame, which interpolation still needs.
    std::int64_t kept = 0;
    // Example: with frames 0 to 2047 buffered, a request for 2048 moves frame 2047 to the front
    // and reads up to 2047 more. The buffer then starts at 2047 and the decoder stands at 4095, so
    // a mixer blending 2047 with 2048 finds both without seeking back.
    if (from == bufferStart_ + bufferFrames_ && bufferFrames_ > 0 && from == decodePosition_) {
        buffer_[0] = buffer_[static_cast<std::size_t>(2 * (bufferFrames_ - 1))];
        buffer_[1] = buffer_[static_cast<std::size_t>(2 * (bufferFrames_ - 1) + 1)];
        kept = 1;
    } else if (from != decodePosition_) {
        if (ov_pcm_seek(&state_->file, from) != 0) {
            failed_ = true;
            return false;
        }
        decodePosition_ = from;
    }
    std::int64_t got = kept;
    int section = 0;
    const bool stereo = ogg_->channels > 1;
    while (got < kChunkFrames) {
        float** channels = nullptr;
        const long n = ov_read_float(&state_->file, &channels, static_cast<int>(kChunkFrames - got), &section);
        if (n == 0) break;
        // A hole is a gap in the data, not its end, so reading goes on after it.
        if (n == OV_HOLE) continue;
        if (n < 0) {
            failed_ = true;
            return false;
        }
        for (long f = 0; f < n; ++f) {
            buffer_[static_cast<std::size_t>(2 * (got + f))] = channels[0][f];
            buffer_[static_cast<std::size_t>(2 * (got + f) + 1)] = stereo ? channels[1][f] : channels[0][f];
        }
        got += n;
    }
    bufferStart_ = from - kept;
    bufferFrames_ = got;
    decodePosition_ = from + (got - kept);
    // The kept frame does not count: at the end of the stream nothing new arrives, and the result
    // is false without failed_ being set.
    return got > kept;
}

bool OggStreamReader::Frame(std::int64_t index, float& left, float& right) {
    if (index < bufferStart_ || index >= bufferStart_ + bufferFrames_) {
        if (!Fill(index)) return false;
    }
    const std::size_t at = static_cast<std::size_t>(2 * (index - bufferStart_));
    left = buffer_[at];
    right = buffer_[at + 1];
    return true;
}

} // namespace engine::audio
