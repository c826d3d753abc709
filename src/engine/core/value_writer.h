// ValueWriter: ValueCodec's byte layout written value by value, straight into a buffer, by a
// sender that knows the shape of what it sends (a count before its elements, a key before its
// value). The bytes are exactly those ValueCodec::encode gives for the same Variant, without
// building the Variant first: no containers, no boxed values, no copies of strings.
#pragma once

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
    void array(size_t count);
    /// A dictionary of `count` entries: the next `count` key and value pairs are its entries.
    void dictionary(size_t count);
    void nil();
    void boolean(bool value);
    void integer(int64_t value);
    void real(double value);
    void string(std::string_view text);
    void vector2(Vector2 value);

    /// A dictionary entry whose key is a string, as Dictionary::set("key", value) stores it.
    void key(std::string_view name) { string(name); }

    Bytes& bytes() { return _out; }

private:
    void _varint(uint64_t value);

    Bytes& _out;
};

}  // namespace tarvik
