// Deflate: zlib-wrapped deflate for payloads that cross the network. Inflating treats its input
// as hostile: the caller states how many bytes the data must inflate to (capped by the caller),
// nothing more is ever produced, and a stream that ends early, runs long, fails its checksum
// or leaves bytes over is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

class Deflate {
public:
    /// Deflate's best case turns a little over 1000 bytes into one; a stated size beyond this
    /// many times the input cannot be honest, so it is refused before anything is allocated.
    static constexpr size_t MAX_RATIO = 1032;

    /// False on the web build, which has no zlib: compress() and inflate() then fail, and
    /// callers send their payloads as they are.
    static bool available();

    /// A zlib stream of `data`; with a `dictionary` (a preset one, which the inflating end must
    /// hold too) payloads much like it cost a fraction of their size.
    static Bytes compress(const uint8_t* data, size_t size, const Bytes* dictionary = nullptr);
    static Bytes compress(const Bytes& data, const Bytes* dictionary = nullptr) {
        return compress(data.data(), data.size(), dictionary);
    }
    /// The same stream appended to `out`, which keeps what it held: a framed payload is
    /// deflated in place behind its header, with no buffer of its own to copy from. False
    /// (and `out` as it was) on failure.
    static bool compress_into(const uint8_t* data, size_t size, const Bytes* dictionary,
                              Bytes& out);

    /// Inflates `data`, which must give exactly `expected_size` bytes. On failure `out` is
    /// empty and `error` (when given) says why. A stream made with a preset dictionary needs
    /// that `dictionary`; it is refused without it or with another.
    static bool inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                        std::string* error, const Bytes* dictionary = nullptr);
};

}  // namespace tarvik
