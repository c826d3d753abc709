// Input packets: any bytes give whole, 24-bit frames, never more than the count allows.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/wire/net_input_packet.h"

// Reads each input as a packet, checks its frames against the limits, then writes them out and
// reads them again to compare. Input that the first read refuses ends the run early.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    NetInputPacket::Packet packet;
    if (!NetInputPacket::read(data, size, packet)) return 0;
    fuzz::require(packet.frames.size() <= NetInputPacket::MAX_FRAMES, "too many frames");
    // Byte 4 is the packet's own frame count; indexing it relies on read having refused anything
    // shorter than five bytes.
    fuzz::require(packet.frames.size() <= data[4], "more frames than the count");
    for (const uint32_t frame : packet.frames) {
        fuzz::require(frame <= NetInputPacket::FRAME_MASK, "frame wider than 24 bits");
    }
    NetInputPacket::Packet back;
    fuzz::require(
        NetInputPacket::read(NetInputPacket::write(packet.first_tick, packet.frames), back),
        "re-written packet does not read");
    fuzz::require(back.frames == packet.frames, "re-written packet reads differently");
    return 0;
}
