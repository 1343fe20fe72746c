/*
 * Decodes a whole Ogg Vorbis file in memory into interleaved 16-bit samples. DecodeOgg opens the
 * data through memory callbacks, checks the format, then pulls blocks of floats until the end.
 * Failures surface as AudioDecodeError, with Describe supplying the text for library codes.
 */
#include "engine/audio/OggDecoder.h"

#include <cstring>
#include <string>

#include "engine/audio/OggMemoryIo.h"

namespace engine::audio {

namespace {

std::string Describe(int code) {
    switch (code) {
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    case OV_EREAD: return "read error";
    case OV_EFAULT: return "decoder fault";
    case OV_EBADLINK: return "damaged Ogg stream";
    case OV_HOLE: return "gap in the Ogg stream";
    default: return "Vorbis error " + std::to_string(code);
    }
}

} // namespace

bool LooksLikeOgg(std::span<const std::byte> file) {
    return file.size() >= 4 && std::memcmp(file.data(), "OggS", 4) == 0;
}

PcmData DecodeOgg(std::span<const std::byte> file) {
    if (!LooksLikeOgg(file)) throw AudioDecodeError("not an Ogg file (no OggS header)");
    // Must outlive vf, which reads through this object's address until ov_clear.
    OggMemorySource stream{file.data(), file.size(), 0};
    OggVorbis_File vf;
    const ov_callbacks callbacks = OggMemoryCallbacks();
    if (int rc = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks); rc < 0)
        throw AudioDecodeError("Ogg Vorbis: " + Describe(rc));

    PcmData pcm;
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 384000) {
        // OggVorbis_File is a C struct without a destructor, so every exit after a successful open
        // has to call ov_clear first.
        ov_clear(&vf);
        throw AudioDecodeError("Ogg Vorbis: unsupported channel count or sample rate");
    }
    pcm.channels = info->channels;
    pcm.frequency = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // Only a size hint to avoid regrowing the vector; the loop below decides how many samples
    // there really are.
    if (total > 0) pcm.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(pcm.channels));

    int section = 0;
    for (;;) {
        float** channels = nullptr;
        // Returns at most 4096 frames per call, often fewer; 0 means the end of the data.
        const long frames = ov_read_float(&vf, &channels, 4096, &section);
        if (frames == 0) break;
        if (frames == OV_HOLE) continue; // a gap: decoding goes on after it
        if (frames < 0) {
            ov_clear(&vf);
            throw AudioDecodeError("Ogg Vorbis: " + Describe(static_cast<int>(frames)));
        }
        // A chained file can switch format between sections, and the interleaved result has room
        // for just one channel count.
        const vorbis_info* now = ov_info(&vf, section);
        if (!now || now->channels != pcm.channels) {
            ov_clear(&vf);
            throw AudioDecodeError("Ogg Vorbis: channel count changes inside the file");
        }
        // The library delivers one array per channel, while PcmData wants them interleaved: stereo
        // becomes left 0, right 0, left 1, right 1.
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < pcm.channels; ++c) pcm.samples.push_back(PcmData::FromFloat(channels[c][f]));
    }
    ov_clear(&vf);
    return pcm;
}

} // namespace engine::audio
