// WAV sounds: any bytes decode to PCM or are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/pcm_sound.h"
#include "engine/audio/wav_decoder.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    PcmSound sound;
    std::string error;
    WavDecoder::decode(std::span<const uint8_t>(data, size), sound, error);
    return 0;
}
