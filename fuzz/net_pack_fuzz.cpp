// Packed payloads (snapshots and event lists): any bytes unpack or are refused, never past the
// stated-length cap, and what unpacks packs back to bytes that unpack the same.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/wire/net_protocol.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Bytes out;
    if (!NetProtocol::unpack(data, size, out, nullptr)) {
        fuzz::require(out.empty(), "refused payload left bytes behind");
        return 0;
    }
    fuzz::require(out.size() <= NetProtocol::MAX_UNPACKED_BYTES, "unpacked past the cap");
    const Bytes again = NetProtocol::pack(out);
    Bytes back;
    fuzz::require(NetProtocol::unpack(again.data(), again.size(), back, nullptr),
                  "re-packed payload does not unpack");
    fuzz::require(back == out, "re-packed payload unpacks differently");
    return 0;
}
