// ValueWriter: ValueCodec's byte layout written value by value, straight into a buffer. The
// codec encodes a Variant through it; a sender that knows the shape of what it sends (a count
// before its elements, a key before its value) writes the same bytes without building the
// Variant first: no containers, no boxed values, no copies of strings.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

namespace tarvik {

class ValueWriter {
public:
    /// Appends to `out` (kept by reference; it must outlive the writer).
    explicit ValueWriter(Bytes& out) : _out(out) {}

    /// An array of `count` elements: the next `count` values written are its elements.
    void array(size_t count) {
        _out.push_back(_tag(VariantType::ARRAY));
        _varint(count);
    }
    /// A dictionary of `count` entries: the next `count` key and value pairs are its entries.
    void dictionary(size_t count) {
        _out.push_back(_tag(VariantType::DICTIONARY));
        _varint(count);
    }
    void nil() { _out.push_back(_tag(VariantType::NIL)); }
    void boolean(bool value) {
        const uint8_t bytes[2] = {_tag(VariantType::BOOL), static_cast<uint8_t>(value ? 1 : 0)};
        _out.insert(_out.end(), bytes, bytes + 2);
    }
    void integer(int64_t value) {
        _out.push_back(_tag(VariantType::INT));
        // Zigzag, as the codec maps it: small negative numbers stay short too.
        const auto n = static_cast<uint64_t>(value);
        _varint((n << 1) ^ (0 - (n >> 63)));
    }
    void real(double value) {
        _out.push_back(_tag(VariantType::FLOAT));
        const uint64_t v = std::bit_cast<uint64_t>(value);
        uint8_t bytes[8];
        for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(v >> (8 * i));
        _out.insert(_out.end(), bytes, bytes + 8);
    }
    void string(std::string_view text) {
        _out.push_back(_tag(VariantType::STRING));
        _varint(text.size());
        _out.insert(_out.end(), text.begin(), text.end());
    }
    void vector2(Vector2 value) {
        _out.push_back(_tag(VariantType::VECTOR2));
        _floats(value.x, value.y);
    }
    void rect2(const Rect2& value) {
        _out.push_back(_tag(VariantType::RECT2));
        _floats(value.position.x, value.position.y, value.size.x, value.size.y);
    }
    void color(const Color& value) {
        _out.push_back(_tag(VariantType::COLOR));
        _floats(value.r, value.g, value.b, value.a);
    }
    void bytes(const Bytes& value) {
        _out.push_back(_tag(VariantType::BYTES));
        _varint(value.size());
        _out.insert(_out.end(), value.begin(), value.end());
    }

    /// A dictionary entry whose key is a string, as Dictionary::set("key", value) stores it.
    void key(std::string_view name) { string(name); }

    /// The buffer written into.
    Bytes& buffer() { return _out; }

private:
    static uint8_t _tag(VariantType type) { return static_cast<uint8_t>(type); }
    void _varint(uint64_t value) {
        while (value >= 0x80) {
            _out.push_back(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        _out.push_back(static_cast<uint8_t>(value));
    }
    // Fixed-width values go in with one append each: a push per byte costs a capacity check
    // per byte, and event lists and acknowledgements are mostly numbers and vectors.
    template <class... Floats>
    void _floats(Floats... parts) {
        uint8_t bytes[4 * sizeof...(parts)];
        size_t n = 0;
        for (const float p : {parts...}) {
            const uint32_t v = std::bit_cast<uint32_t>(p);
            for (int i = 0; i < 4; ++i) bytes[n++] = static_cast<uint8_t>(v >> (8 * i));
        }
        _out.insert(_out.end(), bytes, bytes + n);
    }

    Bytes& _out;
};

}  // namespace tarvik
