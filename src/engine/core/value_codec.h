// ValueCodec: Variant values as compact, lossless bytes for snapshots, network messages and
// save data. Decoding treats its input as hostile: every length is checked against the bytes
// that remain and against CodecLimits before anything is allocated.
//
// Byte layout (every peer must agree on it; all multi-byte numbers little-endian):
//   value      := tag payload
//   tag        := one byte, the VariantType number:
//     0x00 NIL        no payload (object handles are encoded as NIL: ids mean nothing to a peer)
//     0x01 BOOL       one byte, 0x00 or 0x01
//     0x02 INT        varint of the zigzag-mapped int64 ((n << 1) ^ (n >> 63))
//     0x03 FLOAT      8 bytes: IEEE 754 binary64 bit pattern (NaN payloads, -0.0 and inf kept)
//     0x04 STRING     varint byte length, then the bytes (UTF-8 by convention, not checked)
//     0x05 VECTOR2    2 x 4 bytes: IEEE 754 binary32 bit patterns x, y
//     0x06 RECT2      4 x 4 bytes: binary32 x, y, width, height
//     0x07 COLOR      4 x 4 bytes: binary32 r, g, b, a
//     0x08 ARRAY      varint count, then count values
//     0x09 DICTIONARY varint count, then count (key value, value value) pairs in order;
//                     a key that appears twice is malformed
//     0x0A BYTES      varint byte length, then the bytes
//   varint     := unsigned LEB128: 7 bits per byte, low group first, high bit set on every
//                 byte but the last; at most 10 bytes, no redundant trailing zero groups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

/// Bounds on what a decoder accepts; the defaults suit snapshots and messages.
struct CodecLimits {
    /// Containers nested deeper than this are refused (a top-level array is depth 1).
    uint32_t max_depth = 64;
    /// Elements in one array, or entries in one dictionary.
    uint64_t max_container_size = uint64_t{1} << 20;
    /// Elements and entries across the whole value.
    uint64_t max_total_elements = uint64_t{1} << 20;
    /// Bytes in one string or byte array.
    uint64_t max_string_length = uint64_t{16} << 20;
};

class ValueCodec {
public:
    static Bytes encode(const Variant& value);
    /// Appends the encoding of `value` to `out` (for framing several values in one buffer).
    static void encode_into(const Variant& value, Bytes& out);
    /// An array's encoding (the bytes of the array as a Variant), without first copying it
    /// into one.
    static Bytes encode(const Array& value);
    static void encode_into(const Array& value, Bytes& out);

    /// Decodes exactly one value that fills the whole buffer; trailing bytes are an error.
    /// On failure `out` is nil and `error` (when given) says what and where; without
    /// `error` the failure is logged.
    static bool decode(const uint8_t* data, size_t size, Variant& out, std::string* error,
                       const CodecLimits& limits = {});
    static bool decode(const Bytes& bytes, Variant& out, std::string* error,
                       const CodecLimits& limits = {}) {
        return decode(bytes.data(), bytes.size(), out, error, limits);
    }
    /// Decodes one value from the front of the buffer and reports how many bytes it took.
    static bool decode_prefix(const uint8_t* data, size_t size, Variant& out, size_t& consumed,
                              std::string* error, const CodecLimits& limits = {});
};

}  // namespace tarvik
