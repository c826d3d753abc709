// Packed payloads (snapshots and event lists): any bytes unpack or are refused, never past the
// stated-length cap, and what unpacks packs back to bytes that unpack the same; alike for a
// payload deflated against the dictionary and a reference (the last snapshot a client holds).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/wire/net_protocol.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

namespace {

void round_trip(const uint8_t* data, size_t size, tarvik::NetProtocol::Packing packing,
                const tarvik::Bytes* reference) {
    using namespace tarvik;
    Bytes out;
    if (!NetProtocol::unpack(data, size, out, nullptr, reference)) {
        fuzz::require(out.empty(), "refused payload left bytes behind");
        return;
    }
    fuzz::require(out.size() <= NetProtocol::MAX_UNPACKED_BYTES, "unpacked past the cap");
    const Bytes again = NetProtocol::pack(out, packing, reference);
    Bytes back;
    fuzz::require(NetProtocol::unpack(again.data(), again.size(), back, nullptr, reference),
                  "re-packed payload does not unpack");
    fuzz::require(back == out, "re-packed payload unpacks differently");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    round_trip(data, size, NetProtocol::Packing::DEFLATE, nullptr);
    // The same bytes as a reference and a payload packed against it: the first byte says how
    // many of the bytes after it are the reference.
    if (size > 0) {
        const size_t length = std::min<size_t>(data[0], size - 1);
        const Bytes reference(data + 1, data + 1 + length);
        round_trip(data + 1 + length, size - 1 - length, NetProtocol::Packing::DICTIONARY,
                   &reference);
    }
    return 0;
}
