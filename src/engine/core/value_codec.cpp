/*
 * Turns Variant trees into tagged bytes and back. Encoding recurses over the value and hands each
 * piece to ValueWriter. Decoding moves a single offset forward through the input: value() reads a
 * tag and dispatches, and arrays and dictionaries call it again for their items. Sizes are checked
 * against the limits and the remaining bytes before memory is reserved. The first failure stores a
 * message and unwinds as false, after which run_decode clears the output.
 */
#include "engine/core/value_codec.h"

#include <bit>
#include <cstddef>

#include "engine/core/log.h"
#include "engine/core/value_writer.h"

namespace tarvik {

namespace {

// Nine bytes carry 63 bits at seven each, so a 64-bit number needs a tenth for its last bit.
constexpr size_t MAX_VARINT_BYTES = 10;
// The smallest encodings of one element and of one dictionary entry: a count can never
// promise more items than this many bytes remain for.
constexpr uint64_t MIN_ELEMENT_BYTES = 1;
constexpr uint64_t MIN_ENTRY_BYTES = 2;

uint8_t tag_of(VariantType type) {
    return static_cast<uint8_t>(type);
}

// ---- encoding --------------------------------------------------------------------------

void put_value(ValueWriter& out, const Variant& v);

// Shared by the Variant and Array entry points, so a bare array gives the same bytes as a Variant
// holding it.
void put_array(ValueWriter& out, const Array& a) {
    out.array(a.size());
    for (const Variant& e : a) put_value(out, e);
}

void put_value(ValueWriter& out, const Variant& v) {
    switch (v.type()) {
        case VariantType::NIL:
        case VariantType::OBJECT:
            // An object handle is written as nil, so it comes back as nil; the decoder refuses an
            // OBJECT tag.
            out.nil();
            return;
        case VariantType::BOOL:
            out.boolean(v.to_bool());
            return;
        case VariantType::INT:
            out.integer(v.to_int());
            return;
        case VariantType::FLOAT:
            out.real(v.to_float());
            return;
        case VariantType::STRING:
            out.string(v.as_string());
            return;
        case VariantType::VECTOR2:
            out.vector2(v.to_vector2());
            return;
        case VariantType::RECT2:
            out.rect2(v.to_rect2());
            return;
        case VariantType::COLOR:
            out.color(v.to_color());
            return;
        case VariantType::ARRAY:
            put_array(out, v.as_array());
            return;
        case VariantType::DICTIONARY:
            out.dictionary(v.as_dictionary().size());
            // Entries go out in the dictionary's iteration order, key before value, which is the
            // order the decoder reads them in.
            for (const auto& [key, value] : v.as_dictionary()) {
                put_value(out, key);
                put_value(out, value);
            }
            return;
        case VariantType::BYTES:
            out.bytes(v.as_bytes());
            return;
    }
}

// ---- decoding --------------------------------------------------------------------------

class Decoder {
public:
    Decoder(const uint8_t* data, size_t size, const CodecLimits& limits)
        : _data(data), _size(size), _limits(limits) {}

    bool value(Variant& out, uint32_t depth);
    size_t offset() const { return _at; }
    const std::string& error() const { return _error; }

private:
    // Cannot wrap below zero, because _at moves forward only after a check that the bytes are
    // there. Keep that order when adding a reader.
    size_t left() const { return _size - _at; }
    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }
    bool need(size_t n, const char* what);
    bool varint(uint64_t& v);
    bool length(const char* what, uint64_t& n);
    bool count(const char* what, uint64_t min_bytes_each, uint32_t depth, uint64_t& n);
    uint32_t u32();
    uint64_t u64();
    bool floats(float* parts, size_t n, const char* what);
    bool array(Variant& out, uint32_t depth);
    bool dictionary(Variant& out, uint32_t depth);

    const uint8_t* _data;
    size_t _size;
    // Held by reference, so the limits must outlive the decoder.
    const CodecLimits& _limits;
    size_t _at = 0;
    // Running total across all nesting levels, so many small containers cannot add up past the
    // overall limit. A dictionary entry counts as one.
    uint64_t _elements = 0;
    std::string _error;
};

bool Decoder::need(size_t n, const char* what) {
    if (left() >= n) return true;
    return fail(format("truncated input at offset %zu: %s needs %zu bytes, %zu left", _at, what, n,
                       left()));
}

// Seven bits per byte, lowest group first, with the high bit meaning more follow. AC 02 gives 0x2C
// + (2 << 7) = 300.
bool Decoder::varint(uint64_t& v) {
    const size_t start = _at;
    v = 0;
    for (size_t i = 0; i < MAX_VARINT_BYTES; ++i) {
        if (!need(1, "varint")) return false;
        const uint8_t byte = _data[_at++];
        // The tenth byte may only carry the top bit of a 64-bit number.
        if (i == MAX_VARINT_BYTES - 1 && byte > 1) break;
        v |= static_cast<uint64_t>(byte & 0x7f) << (7 * i);
        if ((byte & 0x80) == 0) {
            // A final zero byte adds nothing, so 80 00 would be a second spelling of 0. Refusing
            // it keeps one encoding per number.
            if (byte == 0 && i > 0) return fail(format("overlong varint at offset %zu", start));
            return true;
        }
    }
    return fail(format("malformed varint at offset %zu", start));
}

bool Decoder::length(const char* what, uint64_t& n) {
    const size_t start = _at;
    if (!varint(n)) return false;
    if (n > _limits.max_string_length) {
        return fail(format("%s of %llu bytes at offset %zu exceeds the limit of %llu", what,
                           static_cast<unsigned long long>(n), start,
                           static_cast<unsigned long long>(_limits.max_string_length)));
    }
    // Compared as 64-bit values before callers narrow n to size_t, so the narrowing cannot lose
    // bits.
    if (n > left()) {
        return fail(format("truncated input at offset %zu: %s of %llu bytes, %zu left", start, what,
                           static_cast<unsigned long long>(n), left()));
    }
    return true;
}

// Reads a container's item count and applies the limits in turn: depth, size of this container,
// bytes left, then the running total. Callers may reserve n items once it returns true.
bool Decoder::count(const char* what, uint64_t min_bytes_each, uint32_t depth, uint64_t& n) {
    // value() has already consumed the tag, so one byte back is where the container starts;
    // messages point there.
    const size_t start = _at - 1;
    if (depth > _limits.max_depth) {
        return fail(
            format("%s at offset %zu nests deeper than %u levels", what, start, _limits.max_depth));
    }
    if (!varint(n)) return false;
    const auto size = static_cast<unsigned long long>(n);
    if (n > _limits.max_container_size) {
        return fail(format("%s of %llu items at offset %zu exceeds the limit of %llu", what, size,
                           start, static_cast<unsigned long long>(_limits.max_container_size)));
    }
    // Dividing the bytes left avoids the overflow that multiplying a huge n could cause. With 7
    // bytes left and 2 per entry, at most 3 entries pass.
    if (n > left() / min_bytes_each) {
        return fail(format("truncated input at offset %zu: %s of %llu items, %zu bytes left", start,
                           what, size, left()));
    }
    _elements += n;
    if (_elements > _limits.max_total_elements) {
        return fail(format("%s at offset %zu brings the value past %llu elements", what, start,
                           static_cast<unsigned long long>(_limits.max_total_elements)));
    }
    return true;
}

// Does no bounds check: the caller must have called need() for the bytes. Assembling by shifts
// reads little-endian whatever the host's byte order.
uint32_t Decoder::u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(_data[_at++]) << (8 * i);
    return v;
}

uint64_t Decoder::u64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(_data[_at++]) << (8 * i);
    return v;
}

bool Decoder::floats(float* parts, size_t n, const char* what) {
    if (!need(4 * n, what)) return false;
    for (size_t i = 0; i < n; ++i) parts[i] = std::bit_cast<float>(u32());
    return true;
}

bool Decoder::array(Variant& out, uint32_t depth) {
    uint64_t n = 0;
    if (!count("array", MIN_ELEMENT_BYTES, depth, n)) return false;
    Array items;
    items.reserve(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i) {
        items.emplace_back();
        // Items get the container's own depth; value() adds one only when an item is itself a
        // container.
        if (!value(items.back(), depth)) return false;
    }
    out = std::move(items);
    return true;
}

bool Decoder::dictionary(Variant& out, uint32_t depth) {
    uint64_t n = 0;
    if (!count("dictionary", MIN_ENTRY_BYTES, depth, n)) return false;
    Dictionary dict;
    dict.reserve(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i) {
        // Taken before the key is read, so a duplicate is reported at the key's tag and not after
        // its value.
        const size_t key_at = _at;
        Variant key;
        Variant item;
        if (!value(key, depth) || !value(item, depth)) return false;
        // An encoder never repeats a key; accepting one would let two peers disagree on
        // which value won.
        if (!dict.insert(std::move(key), std::move(item))) {
            return fail(format("duplicate dictionary key at offset %zu", key_at));
        }
    }
    out = std::move(dict);
    return true;
}

// Decodes one value starting at its tag. On failure, out is not reset here and the offset stays
// where reading stopped; run_decode does the clearing.
bool Decoder::value(Variant& out, uint32_t depth) {
    if (!need(1, "tag")) return false;
    const size_t start = _at;
    const uint8_t tag = _data[_at++];
    switch (static_cast<VariantType>(tag)) {
        case VariantType::NIL:
            out = Variant();
            return true;
        case VariantType::BOOL: {
            if (!need(1, "bool")) return false;
            const uint8_t b = _data[_at++];
            // Accepting other non-zero bytes as true would give the same bool several encodings.
            if (b > 1)
                return fail(
                    format("bool byte 0x%02x at offset %zu is neither 0 nor 1", b, start + 1));
            out = b == 1;
            return true;
        }
        case VariantType::INT: {
            uint64_t zigzag = 0;
            if (!varint(zigzag)) return false;
            // Zigzag keeps small negatives short: the low bit is the sign. 4 gives 2, while 3
            // gives 1 ^ all ones = -2. Unsigned arithmetic keeps the negation well defined.
            out = static_cast<int64_t>((zigzag >> 1) ^ (0 - (zigzag & 1)));
            return true;
        }
        case VariantType::FLOAT:
            if (!need(8, "float")) return false;
            // Copies the bit pattern, so negative zero and infinities arrive unchanged.
            out = std::bit_cast<double>(u64());
            return true;
        case VariantType::STRING:
        case VariantType::BYTES: {
            const bool is_string = tag == tag_of(VariantType::STRING);
            uint64_t n = 0;
            if (!length(is_string ? "string" : "bytes", n)) return false;
            // length() has already proved that n bytes remain, so the pointer range and the
            // advance stay inside the input.
            const uint8_t* first = _data + _at;
            _at += static_cast<size_t>(n);
            if (is_string) {
                out = std::string(reinterpret_cast<const char*>(first), static_cast<size_t>(n));
            } else {
                out = Bytes(first, first + n);
            }
            return true;
        }
        case VariantType::VECTOR2: {
            float p[2];
            if (!floats(p, 2, "Vector2")) return false;
            out = Vector2(p[0], p[1]);
            return true;
        }
        case VariantType::RECT2: {
            float p[4];
            if (!floats(p, 4, "Rect2")) return false;
            out = Rect2(p[0], p[1], p[2], p[3]);
            return true;
        }
        case VariantType::COLOR: {
            float p[4];
            if (!floats(p, 4, "Color")) return false;
            out = Color(p[0], p[1], p[2], p[3]);
            return true;
        }
        case VariantType::ARRAY:
            // The outermost value has depth 0, so a top-level array is level 1. With max_depth 1 a
            // flat array passes and an array inside it fails.
            return array(out, depth + 1);
        case VariantType::DICTIONARY:
            return dictionary(out, depth + 1);
        case VariantType::OBJECT:
            // Leaves the switch to fail like an unknown tag, since the encoder never writes this
            // one.
            break;
    }
    return fail(format("unknown tag 0x%02x at offset %zu", tag, start));
}

// Common path of both decode functions. With whole set, the value must end exactly at size;
// otherwise later bytes are left for the caller. A null buffer of size 0 goes on to the decoder
// and fails as truncated.
bool run_decode(const uint8_t* data, size_t size, Variant& out, size_t& consumed, bool whole,
                std::string* error, const CodecLimits& limits) {
    out = Variant();
    consumed = 0;
    Decoder decoder(data, size, limits);
    std::string message;
    if (data == nullptr && size > 0) {
        message = "no input buffer";
    } else if (!decoder.value(out, 0)) {
        message = decoder.error();
    } else if (whole && decoder.offset() != size) {
        message = format("%zu trailing bytes after the value (it ends at offset %zu)",
                         size - decoder.offset(), decoder.offset());
    } else {
        // Set on success only, so a failed call reports 0 bytes consumed.
        consumed = decoder.offset();
        return true;
    }
    // Needed even when value() succeeded: with trailing bytes, out already holds a complete value
    // that must not reach the caller.
    out = Variant();
    if (error) {
        *error = message;
    } else {
        // Logged only when the caller passed no error string, so a failure is reported one way or
        // the other.
        Log::warning("ValueCodec: %s", message.c_str());
    }
    return false;
}

}  // namespace

Bytes ValueCodec::encode(const Variant& value) {
    Bytes out;
    encode_into(value, out);
    return out;
}

void ValueCodec::encode_into(const Variant& value, Bytes& out) {
    ValueWriter writer(out);
    put_value(writer, value);
}

Bytes ValueCodec::encode(const Array& value) {
    Bytes out;
    encode_into(value, out);
    return out;
}

void ValueCodec::encode_into(const Array& value, Bytes& out) {
    ValueWriter writer(out);
    put_array(writer, value);
}

bool ValueCodec::decode(const uint8_t* data, size_t size, Variant& out, std::string* error,
                        const CodecLimits& limits) {
    size_t consumed = 0;
    return run_decode(data, size, out, consumed, true, error, limits);
}

// For values stored back to back: add consumed to data and subtract it from size to reach the next
// one.
bool ValueCodec::decode_prefix(const uint8_t* data, size_t size, Variant& out, size_t& consumed,
                               std::string* error, const CodecLimits& limits) {
    return run_decode(data, size, out, consumed, false, error, limits);
}

}  // namespace tarvik
