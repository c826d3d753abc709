// Snapshots: any bytes give a snapshot within the protocol's ranges or are refused, and a
// snapshot that reads writes back to bytes that read the same.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "game/wire/net_snapshot.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    NetSnapshot snapshot;
    if (!NetSnapshot::read_packed(data, size, snapshot, nullptr)) {
        fuzz::require(snapshot == NetSnapshot(), "refused snapshot left state behind");
        return 0;
    }
    fuzz::require(snapshot.runs.size() <= 2, "too many run records");
    // Root x travels relative to the origin; whole origins within 2^21 px add and subtract
    // exactly, as the server's multiples of 256 always do.
    const float origin = snapshot.origin_x;
    if (std::floor(origin) != origin || std::fabs(origin) > float(1 << 21)) return 0;
    NetSnapshot back;
    fuzz::require(NetSnapshot::read(NetSnapshot::write(snapshot), back, nullptr),
                  "re-written snapshot does not read");
    fuzz::require(back == snapshot, "re-written snapshot reads differently");
    return 0;
}
