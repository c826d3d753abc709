// The binary value codec (room snapshots, packets): any bytes decode or are refused, and what
// decodes encodes to bytes that decode to the same value.
#include <cstddef>
#include <cstdint>

#include "engine/core/value_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Variant value;
    if (!ValueCodec::decode(data, size, value, nullptr)) return 0;
    const Bytes again = ValueCodec::encode(value);
    Variant back;
    fuzz::require(ValueCodec::decode(again, back, nullptr), "re-encoded value does not decode");
    fuzz::require(back == value, "re-encoded value decodes differently");
    return 0;
}
