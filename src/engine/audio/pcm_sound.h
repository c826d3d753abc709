// PcmSound: a whole decoded sound in memory, as interleaved signed 16-bit samples.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/loop_points.h"

namespace tarvik {

struct PcmSound {
    int sample_rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  ///< frames * channels values
    LoopPoints loop;

    int64_t frame_count() const {
        return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0;
    }
};

}  // namespace tarvik
