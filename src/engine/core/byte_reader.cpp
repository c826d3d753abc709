/*
 * Each read asks _need first and moves the position only when all its bytes are there, so a
 * refused read consumes nothing.
 */
#include "engine/core/byte_reader.h"

#include <bit>

namespace tarvik {

// Failure sticks: after a u32 with 2 bytes left, even a u8 is refused.
bool ByteReader::_need(size_t n) {
    if (!_failed && left() >= n) return true;
    _failed = true;
    return false;
}

uint8_t ByteReader::u8() {
    if (!_need(1)) return 0;
    return _data[_at++];
}

uint16_t ByteReader::u16() {
    if (!_need(2)) return 0;
    const auto v = static_cast<uint16_t>(_data[_at] | (_data[_at + 1] << 8));
    _at += 2;
    return v;
}

uint32_t ByteReader::u32() {
    if (!_need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(_data[_at + i]) << (8 * i);
    _at += 4;
    return v;
}

float ByteReader::f32() {
    return std::bit_cast<float>(u32());
}

// `first` points into the reader's own bytes, without a copy, and is null on failure.
bool ByteReader::raw(size_t size, const uint8_t*& first) {
    first = nullptr;
    if (!_need(size)) return false;
    first = _data + _at;
    _at += size;
    return true;
}

bool ByteReader::skip(size_t size) {
    const uint8_t* first = nullptr;
    return raw(size, first);
}

}  // namespace tarvik
