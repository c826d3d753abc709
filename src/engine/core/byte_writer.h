// ByteWriter: builds a little-endian byte layout field by field (network messages, files),
// one explicit width per field, so the bytes never depend on the host's memory layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/variant.h"

namespace tarvik {

class ByteWriter {
public:
    ByteWriter() = default;
    /// Appends to `bytes` (kept by reference; it must outlive the writer).
    explicit ByteWriter(Bytes& bytes) : _out(&bytes) {}

    void u8(uint8_t v) { _out->push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    /// IEEE 754 binary32 bit pattern.
    void f32(float v);
    void raw(const uint8_t* data, size_t size);
    void raw(const Bytes& data) { raw(data.data(), data.size()); }
    void raw(std::string_view text);

    /// Overwrites a uint16 written earlier at `offset` (counts known only at the end).
    void patch_u16(size_t offset, uint16_t v);

    size_t size() const { return _out->size(); }
    Bytes& bytes() { return *_out; }
    /// The bytes written; the writer is empty afterwards when it owns its buffer.
    Bytes take() { return std::move(*_out); }

private:
    Bytes _own;
    Bytes* _out = &_own;
};

}  // namespace tarvik
