// NetInputPacket: the raw packet of input frames that a client sends the room server: the
// client tick of the first frame (uint32), the count (uint8) and that many 32-bit frames, each
// a 24-bit PlayerInput frame in its low bits, little-endian throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/variant.h"

namespace tarvik {

class NetInputPacket {
public:
    static constexpr size_t HEADER_BYTES = 5;
    static constexpr size_t FRAME_BYTES = 4;
    /// The count field is one byte.
    static constexpr size_t MAX_FRAMES = 255;
    static constexpr uint32_t FRAME_MASK = 0xffffff;

    struct Packet {
        /// The client's own tick of frames[0]; frame i belongs to first_tick + i.
        uint32_t first_tick = 0;
        std::vector<uint32_t> frames;
    };

    /// The packet of the first min(frames, MAX_FRAMES) frames, each masked to 24 bits; the
    /// caller sends the rest in a later packet.
    static Bytes write(uint32_t first_tick, std::span<const uint32_t> frames);
    /// False for a packet shorter than its header. Reads the whole frames present, at most
    /// the count (a count past the end reads only what is there; bytes beyond the count are
    /// ignored), each masked to 24 bits.
    static bool read(const uint8_t* data, size_t size, Packet& out);
    static bool read(const Bytes& bytes, Packet& out) {
        return read(bytes.data(), bytes.size(), out);
    }
};

}  // namespace tarvik
