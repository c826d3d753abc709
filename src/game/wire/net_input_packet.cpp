/*
 * Packs input frames behind a tick and a count, and reads them back, tolerating a cut-off tail.
 */
#include "game/wire/net_input_packet.h"

#include <algorithm>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_writer.h"

namespace tarvik {

Bytes NetInputPacket::write(uint32_t first_tick, std::span<const uint32_t> frames) {
    // Capped before the cast to one byte: 300 frames would otherwise state a count of 44.
    const size_t count = std::min(frames.size(), MAX_FRAMES);
    Bytes out;
    out.reserve(HEADER_BYTES + FRAME_BYTES * count);
    ByteWriter writer(out);
    writer.u32(first_tick);
    writer.u8(static_cast<uint8_t>(count));
    for (size_t i = 0; i < count; ++i) writer.u32(frames[i] & FRAME_MASK);
    return out;
}

bool NetInputPacket::read(const uint8_t* data, size_t size, Packet& out) {
    out = Packet();
    ByteReader reader(data, size);
    out.first_tick = reader.u32();
    const size_t count = reader.u8();
    if (!reader.ok()) return false;
    // A count of 10 with 9 bytes left gives 2 frames, and the reserve stays within what arrived.
    const size_t present = std::min(count, reader.left() / FRAME_BYTES);
    out.frames.reserve(present);
    for (size_t i = 0; i < present; ++i) out.frames.push_back(reader.u32() & FRAME_MASK);
    return true;
}

}  // namespace tarvik
