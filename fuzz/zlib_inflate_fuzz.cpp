// Our own zlib inflater (what the browser reads the room server's payloads with) against zlib:
// for any stream and stated size, both accept or both refuse, and what they accept is the same
// bytes. The first two bytes of the input are the stated size, the rest the stream.
#include <cstddef>
#include <cstdint>

#include "engine/net/deflate.h"
#include "engine/net/zlib_inflate.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    if (size < 2) return 0;
    const size_t expected = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
    Bytes ours;
    Bytes theirs;
    const bool ours_ok = ZlibInflate::inflate(data + 2, size - 2, expected, ours, nullptr);
    const bool theirs_ok = Deflate::inflate(data + 2, size - 2, expected, theirs, nullptr);
    fuzz::require(ours_ok || ours.empty(), "a refused stream left bytes behind");
    fuzz::require(ours_ok == theirs_ok, "accepts what zlib refuses, or the other way round");
    fuzz::require(ours == theirs, "inflates to other bytes than zlib");
    return 0;
}
