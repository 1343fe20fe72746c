/*
 * Mixes voices into stereo blocks, resampling them to the output rate by linear interpolation. A
 * submitted voice waits in pending_ until PickUp moves it to voices_, where PlayAll runs Play on
 * it once per block. When Play returns false the voice goes through retiredLocal_ and
 * retiredShared_ back to CollectRetired. Render produces sound, while Advance runs the same path
 * with no buffer and moves positions only.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio {

namespace {
// Room set aside up front, so that the output side's pushes do not allocate until a list outgrows
// it.
constexpr std::size_t kReserve = 256;
}

SoftwareMixer::SoftwareMixer(int outputRate) : outputRate_(outputRate > 0 ? outputRate : 48000) {
    pending_.reserve(kReserve);
    retiredShared_.reserve(kReserve);
    incoming_.reserve(kReserve);
    voices_.reserve(kReserve);
    retiredLocal_.reserve(kReserve);
}

void SoftwareMixer::Submit(std::shared_ptr<Voice> voice) {
    // An unplayable voice is marked finished at once, so its owner does not wait for it. Refusing
    // zero lengths also keeps the fmod calls in Play from dividing by zero.
    if (!voice || voice->frames() <= 0 || voice->frequency() <= 0 || (voice->encoded && !voice->reader)) {
        if (voice) voice->finished.store(true);
        return;
    }
    voice->delayLeft = voice->delaySeconds;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(voice));
}

void SoftwareMixer::CollectRetired() {
    std::vector<std::shared_ptr<Voice>> done;
    {
        std::lock_guard lock(mutex_);
        done.swap(retiredShared_);
        // The swap left a list without capacity. Reserving again here spares PickUp from growing
        // it on the audio thread.
        retiredShared_.reserve(kReserve);
    }
    // Released here, on the main thread.
}

void SoftwareMixer::PickUp() {
    if (!mutex_.try_lock()) return; // the main thread is pushing: take them next time
    incoming_.swap(pending_);
    for (auto& v : retiredLocal_) retiredShared_.push_back(std::move(v));
    mutex_.unlock();
    // After the moves these pointers are empty, so clearing frees no voice. When the lock was not
    // free, the early return leaves the retired voices here for the next call.
    retiredLocal_.clear();
    for (auto& v : incoming_) voices_.push_back(std::move(v));
    incoming_.clear();
}

bool SoftwareMixer::Play(Voice& v, float* out, int frames, float master) {
    if (v.stopRequested.load(std::memory_order_relaxed)) return false;
    // Taking the request and resetting it is one atomic step, so a seek set at the same moment is
    // not lost. It comes before the pause check, so a paused voice takes its new place too.
    const double seek = v.seekFrames.exchange(-1.0, std::memory_order_relaxed);
    if (seek >= 0) v.cursor = seek;
    if (v.paused.load(std::memory_order_relaxed)) return true;

    const std::int64_t length = v.frames();
    const bool loop = v.loop.load(std::memory_order_relaxed);
    // Source frames per output frame: a 44100 Hz voice at 48000 Hz output and pitch 1 moves
    // 0.91875 frames at a time. A negative pitch counts as 0 and holds the voice still.
    const double step = static_cast<double>(v.frequency()) / outputRate_ *
                        std::max(0.0f, v.pitch.load(std::memory_order_relaxed));

    int start = 0;
    if (v.delayLeft > 0) {
        // Example at 48000 Hz with 1024-frame blocks: a delay of 0.03 s is 1440 frames, so this
        // block stays silent and 416 remain. The next block then starts the voice at output frame
        // 416.
        const double delayFrames = v.delayLeft * outputRate_;
        if (delayFrames >= frames) {
            v.delayLeft -= static_cast<double>(frames) / outputRate_;
            return true;
        }
        start = static_cast<int>(delayFrames);
        v.delayLeft = 0;
    }

    if (!out) {
        // Position only.
        v.cursor += step * (frames - start);
        // Slack so that frame times that add up to the clip's length end it.
        if (v.cursor >= static_cast<double>(length) - 1e-6) {
            if (!loop) {
                v.positionFrames.store(static_cast<double>(length), std::memory_order_relaxed);
                return false;
            }
            v.cursor = std::fmod(v.cursor, static_cast<double>(length));
        }
        v.positionFrames.store(v.cursor, std::memory_order_relaxed);
        return true;
    }

    const float gain = v.gain.load(std::memory_order_relaxed) * master;
    // A frame's first two channels (mono twice), in -1..1.
    const PcmData* pcm = v.pcm.get();
    const int channels = v.channels();
    auto frame = [&](std::int64_t index, float& left, float& right) {
        if (pcm) {
            const std::int16_t* p = pcm->samples.data() + index * channels;
            left = PcmData::ToFloat(p[0]);
            right = channels > 1 ? PcmData::ToFloat(p[1]) : left;
            return true;
        }
        return v.reader->Frame(index, left, right);
    };
    for (int i = start; i < frames; ++i) {
        if (v.cursor >= static_cast<double>(length)) {
            if (!loop) {
                v.positionFrames.store(static_cast<double>(length), std::memory_order_relaxed);
                return false;
            }
            // The remainder keeps the fraction, so the loop stays in time: 1000.5 in a clip of
            // 1000 frames becomes 0.5. It also handles a step or seek that passes the end several
            // times over.
            v.cursor = std::fmod(v.cursor, static_cast<double>(length));
        }
        const std::int64_t index = static_cast<std::int64_t>(v.cursor);
        const float frac = static_cast<float>(v.cursor - static_cast<double>(index));
        std::int64_t next = index + 1;
        // The last frame blends into the first when looping and otherwise into itself, so nothing
        // past the end is read.
        if (next >= length) next = loop ? 0 : index;
        float al, ar, bl, br;
        if (!frame(index, al, ar) || !frame(next, bl, br)) {
            v.failed.store(true, std::memory_order_relaxed);
            return false;
        }
        out[2 * i] += (al + (bl - al) * frac) * gain;
        out[2 * i + 1] += (ar + (br - ar) * frac) * gain;
        v.cursor += step;
    }
    // Catches a voice that ended exactly with this block, which would otherwise be reported as
    // finished one block late.
    if (!loop && v.cursor >= static_cast<double>(length)) {
        v.positionFrames.store(static_cast<double>(length), std::memory_order_relaxed);
        return false;
    }
    v.positionFrames.store(v.cursor, std::memory_order_relaxed);
    return true;
}

void SoftwareMixer::PlayAll(float* out, int frames, float master) {
    for (std::size_t i = 0; i < voices_.size();) {
        if (Play(*voices_[i], out, frames, master)) {
            ++i;
            continue;
        }
        // Stored after Play has written position and failure, with release order, so a thread that
        // reads it with acquire sees those values too.
        voices_[i]->finished.store(true, std::memory_order_release);
        retiredLocal_.push_back(std::move(voices_[i]));
        // The last voice fills the gap and i stays put, so the voice moved here still gets its
        // turn in this block.
        voices_[i] = std::move(voices_.back());
        voices_.pop_back();
    }
}

void SoftwareMixer::Render(float* out, int frames) {
    std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
    PickUp();
    PlayAll(out, frames, masterGain_.load(std::memory_order_relaxed));
    // Limits the sum, not the single voices, since several together can exceed full scale.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void SoftwareMixer::Advance(double seconds) {
    PickUp();
    if (seconds <= 0) return;
    PlayAll(nullptr, static_cast<int>(std::llround(seconds * outputRate_)), 1.0f);
}

} // namespace engine::audio
