/*
 * Walks the RIFF chunks once, remembering the format and the spans of sample and loop data, and
 * builds the sound only after the walk, so the chunks may come in any order. The format is checked
 * as soon as it is met, because the conversion divides by its block size and indexes by its sample
 * width. The loop comes last, since it is measured against the frame count of the finished sound.
 * Until the checks in decode have passed, nothing is written to the caller's sound beyond clearing
 * it.
 */
#include "engine/audio/wav_decoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/core/log.h"

namespace tarvik {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// The sub-format identifier of PCM in an extensible "fmt " chunk, after its first two bytes.
constexpr uint8_t PCM_GUID_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// Fixed fields before the first loop record; the loop count is read from inside them.
constexpr size_t SMPL_HEADER_BYTES = 36;
constexpr size_t SMPL_LOOP_BYTES = 24;
constexpr uint32_t LOOP_FORWARD = 0;

// Neither reader checks bounds: the caller must have made sure that the bytes from `at` on exist.
uint16_t u16(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t u32(std::span<const uint8_t> b, size_t at) {
    // Widened before shifting, since a top byte of 0x80 or more shifted as an int would reach the
    // sign bit.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

/// A chunk's four-letter name, printable whatever its bytes.
std::string chunk_name(std::span<const uint8_t> b, size_t at) {
    std::string name;
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t c = b[at + i];
        name += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    }
    return name;
}

struct Format {
    uint16_t channels = 0;
    uint32_t sample_rate = 0;
    uint16_t block_align = 0;
    uint16_t bits = 0;
};

// May leave `out` partly filled when it fails, so decode passes a local and keeps it only on
// success.
bool read_format(std::span<const uint8_t> chunk, Format& out, std::string& error) {
    if (chunk.size() < 16) {
        error = "the \"fmt \" chunk is too short";
        return false;
    }
    uint16_t tag = u16(chunk, 0);
    if (tag == FORMAT_EXTENSIBLE) {
        // The size test must come first: the tag at 24 takes 2 bytes and the tail at 26 takes 14,
        // so the reads end exactly at byte 40.
        if (chunk.size() < 40 || u16(chunk, 24) != FORMAT_PCM ||
            std::memcmp(chunk.data() + 26, PCM_GUID_TAIL, sizeof PCM_GUID_TAIL) != 0) {
            error = "the extensible format is not plain PCM";
            return false;
        }
        tag = FORMAT_PCM;
    }
    if (tag != FORMAT_PCM) {
        error = format("format %u is not uncompressed PCM", tag);
        return false;
    }
    out.channels = u16(chunk, 2);
    out.sample_rate = u32(chunk, 4);
    out.block_align = u16(chunk, 12);
    out.bits = u16(chunk, 14);
    if (out.channels != 1 && out.channels != 2) {
        error = format("%u channels (only mono and stereo play)", out.channels);
        return false;
    }
    if (out.bits != 8 && out.bits != 16) {
        error = format("%u bits per sample (only 8 and 16 play)", out.bits);
        return false;
    }
    if (out.sample_rate == 0 || out.sample_rate > WavDecoder::MAX_SAMPLE_RATE) {
        error = format("sample rate %u is out of range", out.sample_rate);
        return false;
    }
    // Stereo at 16 bits must give 2 * 16 / 8 = 4. This also keeps the block size above zero and
    // equal to the bytes convert_samples really reads per frame.
    if (out.block_align != out.channels * out.bits / 8) {
        error = format("block align %u does not match %u channels of %u bits", out.block_align,
                       out.channels, out.bits);
        return false;
    }
    return true;
}

/// The first forward loop of a "smpl" chunk, as frames with an exclusive end; none when the
/// chunk has no usable loop (a warning says why).
std::optional<LoopPoints> read_loop(std::span<const uint8_t> chunk, int64_t frames) {
    if (chunk.size() < SMPL_HEADER_BYTES) return std::nullopt;
    const uint32_t declared = u32(chunk, 28);
    const size_t fitting = (chunk.size() - SMPL_HEADER_BYTES) / SMPL_LOOP_BYTES;
    // The declared count cannot push reads past the chunk: 84 bytes hold (84 - 36) / 24 = 2
    // records, even if 1000 are declared.
    const size_t count = std::min<size_t>(declared, fitting);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = SMPL_HEADER_BYTES + i * SMPL_LOOP_BYTES;
        // Other loop kinds are passed over, but the first forward loop decides: if its range is
        // unusable, later records are not tried.
        if (u32(chunk, at + 4) != LOOP_FORWARD) continue;
        // Held in 64 bits so that `last + 1` below cannot wrap when the file stores 0xFFFFFFFF.
        const int64_t begin = u32(chunk, at + 8);
        const int64_t last = u32(chunk, at + 12);  // the loop's last frame, included
        if (begin > last || begin >= frames) {
            Log::warning("WavDecoder: loop %lld..%lld lies outside the %lld frames; not looped",
                         static_cast<long long>(begin), static_cast<long long>(last),
                         static_cast<long long>(frames));
            return std::nullopt;
        }
        LoopPoints loop;
        loop.enabled = true;
        loop.begin = begin;
        // With 1000 frames, a last frame of 999 gives an end of 1000, and a last frame of 1500 is
        // cut to 1000 as well.
        loop.end = std::min(last + 1, frames);
        loop.play_count = u32(chunk, at + 20);
        return loop;
    }
    return std::nullopt;
}

void convert_samples(std::span<const uint8_t> data, const Format& fmt, PcmSound& out) {
    // Rounds down, so an incomplete last frame is dropped: 10 bytes at 4 per frame give 2 frames,
    // and 2 bytes are ignored.
    const size_t frames = data.size() / fmt.block_align;
    const size_t count = frames * fmt.channels;
    out.samples.resize(count);
    if (fmt.bits == 8) {
        // 8-bit WAV samples are unsigned with 128 as silence.
        for (size_t i = 0; i < count; ++i) {
            // Scales to the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255 becomes 32512.
            out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else {
        for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(u16(data, i * 2));
    }
}

}  // namespace

bool WavDecoder::decode(std::span<const uint8_t> bytes, PcmSound& out, std::string& error) {
    out = PcmSound{};
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    std::optional<Format> fmt;
    std::span<const uint8_t> data;
    std::span<const uint8_t> sampler;
    bool has_data = false;
    size_t at = 12;
    // `at` never exceeds the size here, so the subtraction cannot wrap. Fewer than 8 bytes left
    // over cannot hold a chunk header and are ignored.
    while (bytes.size() - at >= 8) {
        const uint32_t size = u32(bytes, at + 4);
        // Compared with the bytes that remain, not by adding to `at`, so a huge size cannot
        // overflow the test.
        if (size > bytes.size() - at - 8) {
            error =
                format("chunk \"%s\" runs past the end of the file", chunk_name(bytes, at).c_str());
            return false;
        }
        const std::span<const uint8_t> chunk = bytes.subspan(at + 8, size);
        // The first "fmt " and the first "data" chunk win; later ones are skipped.
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && !fmt) {
            Format f;
            if (!read_format(chunk, f, error)) return false;
            fmt = f;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && !has_data) {
            data = chunk;
            has_data = true;
        } else if (std::memcmp(bytes.data() + at, "smpl", 4) == 0 && sampler.empty()) {
            sampler = chunk;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        at += 8 + static_cast<size_t>(size) + (size & 1u);
        // An odd last chunk without its pad byte puts `at` one past the end: 12 + 8 + 1 bytes make
        // 21, but `at` is 22. Going on would wrap the loop's subtraction.
        if (at > bytes.size()) break;
    }
    if (!fmt) {
        error = "no \"fmt \" chunk";
        return false;
    }
    if (!has_data) {
        error = "no \"data\" chunk";
        return false;
    }
    out.sample_rate = static_cast<int>(fmt->sample_rate);
    out.channels = fmt->channels;
    convert_samples(data, *fmt, out);
    if (!sampler.empty()) {
        if (std::optional<LoopPoints> loop = read_loop(sampler, out.frame_count()))
            out.loop = *loop;
    }
    return true;
}

}  // namespace tarvik
