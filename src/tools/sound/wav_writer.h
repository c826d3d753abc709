// WavWriter: a sound as a 16-bit mono PCM RIFF WAVE file at Synth::RATE. Every sample is
// clamped to -1..1 and scaled by FULL_SCALE; a looped sound carries a "smpl" chunk with one
// endless forward loop over the whole sound, which is what makes the music repeat.
#pragma once

#include "engine/core/variant.h"
#include "tools/sound/synth.h"

namespace tarvik {

class WavWriter {
public:
    /// The value written for a sample of 1.0, a little under the 16-bit limit.
    static constexpr int FULL_SCALE = 32000;

    enum class Loop { NONE, WHOLE };

    static Bytes encode(const Sound& sound, Loop loop);
    /// One sample as written: clamped, scaled and truncated toward zero.
    static int16_t quantise(float sample);
};

}  // namespace tarvik
