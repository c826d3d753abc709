/*
 * Appends each value lowest byte first, whatever the host's byte order; floats go through their
 * bit pattern and u32.
 */
#include "engine/core/byte_writer.h"

#include <bit>

namespace tarvik {

void ByteWriter::u16(uint16_t v) {
    _out->push_back(static_cast<uint8_t>(v));
    _out->push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) _out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::f32(float v) {
    u32(std::bit_cast<uint32_t>(v));
}

// An empty source may come with a null pointer, so it is not touched.
void ByteWriter::raw(const uint8_t* data, size_t size) {
    if (size > 0) _out->insert(_out->end(), data, data + size);
}

void ByteWriter::raw(std::string_view text) {
    raw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Never grows the buffer: a patch that would not fit is dropped silently.
void ByteWriter::patch_u16(size_t offset, uint16_t v) {
    if (offset + 2 > _out->size()) return;
    (*_out)[offset] = static_cast<uint8_t>(v);
    (*_out)[offset + 1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace tarvik
