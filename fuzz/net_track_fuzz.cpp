// Track bytes: any bytes read as a run of whole tracks until they run out, and every track read
// encodes to bytes that read the same.
#include <cstddef>
#include <cstdint>

#include "engine/core/byte_reader.h"
#include "fuzz_support.h"
#include "game/wire/net_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    ByteReader reader(data, size);
    NetCodec::TrackState track;
    while (!reader.at_end()) {
        const size_t start = reader.offset();
        if (!NetCodec::decode_track(reader, track)) break;
        const size_t length = reader.offset() - start;
        fuzz::require(length >= NetCodec::MIN_TRACK_BYTES && length <= NetCodec::MAX_TRACK_BYTES,
                      "track length outside 5 to 18 bytes");
        Bytes again;
        NetCodec::write(track, again);
        ByteReader second(again);
        NetCodec::TrackState back;
        fuzz::require(NetCodec::decode_track(second, back) && second.at_end(),
                      "re-encoded track does not read");
        fuzz::require(back == track, "re-encoded track reads differently");
    }
    return 0;
}
