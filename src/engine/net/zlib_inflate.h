// ZlibInflate: a zlib stream (RFC 1950 around RFC 1951 deflate) inflated without zlib, for the
// build that has none to link (the browser's, which the room server still sends deflated
// payloads to). Like Deflate::inflate it treats its input as hostile: it produces at most the
// stated size, and a stream that ends early, runs long, refers back before its start, fails
// its checksum or leaves bytes over is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

class ZlibInflate {
public:
    /// Inflates `data`, which must give exactly `expected_size` bytes. On failure `out` is
    /// empty and `error` (when given) says why. A stream made with a preset dictionary needs
    /// that `dictionary`; it is refused without it or with another.
    static bool inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                        std::string* error, const Bytes* dictionary = nullptr);
};

}  // namespace tarvik
