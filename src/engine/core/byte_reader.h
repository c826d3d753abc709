// ByteReader: reads a little-endian byte layout field by field from untrusted bytes. Every read
// checks that the bytes are there first; the first short read marks the reader failed, and
// from then on every read gives 0, so a decoder may read a whole record and test ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : _data(data), _size(data ? size : 0) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    /// `size` bytes as they stand; false (and the reader failed) when fewer remain.
    bool raw(size_t size, const uint8_t*& first);
    bool skip(size_t size);

    /// False once any read ran past the end.
    bool ok() const { return !_failed; }
    size_t offset() const { return _at; }
    size_t left() const { return _size - _at; }
    bool at_end() const { return _at == _size; }
    const uint8_t* data() const { return _data; }

private:
    bool _need(size_t n);

    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
    bool _failed = false;
};

}  // namespace tarvik
