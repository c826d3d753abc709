// LoopPoints: the part of a stream that repeats, in sample frames (one frame holds one sample
// per channel). A WAV file's "smpl" chunk or a stream's loop settings fill it.
#pragma once

#include <cstdint>

namespace tarvik {

struct LoopPoints {
    bool enabled = false;
    /// First frame of the repeated part.
    int64_t begin = 0;
    /// One past its last frame; 0 (or anything past the stream's end) means the stream's end.
    int64_t end = 0;
    /// How many times the repeated part plays in all, the first pass included; 0 forever.
    int64_t play_count = 0;

    constexpr bool operator==(const LoopPoints&) const = default;
};

}  // namespace tarvik
