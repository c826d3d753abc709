/*
 * Appends tagged values to a buffer held by reference, in the byte layout that ValueCodec
 * documents. Each public call writes its tag first and then any payload. array and dictionary
 * write just a tag and a count, which nothing here checks, so the caller must follow with exactly
 * that many values or pairs.
 */
#include "engine/core/value_writer.h"

#include <bit>

namespace tarvik {

namespace {

uint8_t tag_of(VariantType type) {
    return static_cast<uint8_t>(type);
}

}  // namespace

void ValueWriter::_varint(uint64_t value) {
    // 300 becomes 0xAC, 0x02. The last group is pushed after the loop, so zero still takes one
    // byte.
    while (value >= 0x80) {
        _out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    _out.push_back(static_cast<uint8_t>(value));
}

void ValueWriter::array(size_t count) {
    _out.push_back(tag_of(VariantType::ARRAY));
    _varint(count);
}

void ValueWriter::dictionary(size_t count) {
    _out.push_back(tag_of(VariantType::DICTIONARY));
    _varint(count);
}

void ValueWriter::nil() {
    _out.push_back(tag_of(VariantType::NIL));
}

void ValueWriter::boolean(bool value) {
    const uint8_t bytes[2] = {tag_of(VariantType::BOOL), static_cast<uint8_t>(value ? 1 : 0)};
    _out.insert(_out.end(), bytes, bytes + 2);
}

void ValueWriter::integer(int64_t value) {
    _out.push_back(tag_of(VariantType::INT));
    // Zigzag, as the codec maps it: small negative numbers stay short too.
    const auto n = static_cast<uint64_t>(value);
    // The subtraction gives all ones for a negative number and zero otherwise: -3 maps to 5, and 3
    // to 6.
    _varint((n << 1) ^ (0 - (n >> 63)));
}

void ValueWriter::real(double value) {
    uint8_t bytes[9];
    bytes[0] = tag_of(VariantType::FLOAT);
    const uint64_t v = std::bit_cast<uint64_t>(value);
    // Shifting makes the byte order independent of the host's.
    for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<uint8_t>(v >> (8 * i));
    _out.insert(_out.end(), bytes, bytes + 9);
}

void ValueWriter::string(std::string_view text) {
    _out.push_back(tag_of(VariantType::STRING));
    _varint(text.size());
    _out.insert(_out.end(), text.begin(), text.end());
}

void ValueWriter::vector2(Vector2 value) {
    uint8_t bytes[9];
    bytes[0] = tag_of(VariantType::VECTOR2);
    const uint32_t x = std::bit_cast<uint32_t>(value.x);
    const uint32_t y = std::bit_cast<uint32_t>(value.y);
    for (int i = 0; i < 4; ++i) {
        bytes[1 + i] = static_cast<uint8_t>(x >> (8 * i));
        bytes[5 + i] = static_cast<uint8_t>(y >> (8 * i));
    }
    _out.insert(_out.end(), bytes, bytes + 9);
}

}  // namespace tarvik
