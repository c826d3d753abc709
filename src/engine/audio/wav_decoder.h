// WavDecoder: reads a RIFF WAVE file held in memory: uncompressed PCM, 8 or 16 bits, mono or
// stereo (plain or "extensible" format), with the first forward loop of a "smpl" chunk.
// Everything else, and any chunk that runs past the end of the bytes, is refused with a reason.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/pcm_sound.h"

namespace tarvik {

class WavDecoder {
public:
    /// Highest sample rate accepted, in frames per second.
    static constexpr uint32_t MAX_SAMPLE_RATE = 384000;

    /// Fills `out` from the file's bytes. False, with the reason in `error`, for a file that is
    /// not a usable WAV file; `out` is then left empty.
    static bool decode(std::span<const uint8_t> bytes, PcmSound& out, std::string& error);
};

}  // namespace tarvik
