#include "game/wire/net_protocol.h"

#include <bit>

#include "engine/core/byte_reader.h"
#include "engine/core/byte_writer.h"
#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/net/deflate.h"

namespace tarvik {

namespace {

constexpr uint8_t PLAIN = 0;
constexpr uint8_t DEFLATED = 1;
constexpr uint8_t AGAINST_DICTIONARY = NetProtocol::DICTIONARY_PACKING;
constexpr size_t DEFLATED_HEADER = 5;

// The preset dictionary followed by the reference, in a buffer kept from payload to payload.
const Bytes& dictionary_with(const Bytes* reference) {
    thread_local Bytes dictionary;
    const Bytes& preset = NetProtocol::dictionary();
    dictionary.assign(preset.begin(), preset.end());
    if (reference != nullptr)
        dictionary.insert(dictionary.end(), reference->begin(), reference->end());
    return dictionary;
}

void write_plain(Bytes& out, const uint8_t* data, size_t size) {
    out.clear();
    out.reserve(size + 1);
    ByteWriter writer(out);
    writer.u8(PLAIN);
    writer.raw(data, size);
}

bool fail(Bytes& out, std::string* error, std::string message) {
    out.clear();
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

bool NetProtocol::is_error_key(std::string_view key) {
    for (const char* known :
         {ERROR_VERSION, ERROR_ROOM, ERROR_FULL, ERROR_IN_GAME, ERROR_CONNECTION, ERROR_SERVER}) {
        if (key == known) return true;
    }
    return false;
}

int64_t NetProtocol::string_hash(std::string_view text) {
    return std::bit_cast<int64_t>(fnv1a_64(text));
}

bool NetProtocol::deserialize(const uint8_t* data, size_t size, Variant& out, std::string* error) {
    std::string message;
    if (ValueCodec::decode(data, size, out, &message, VALUE_LIMITS)) return true;
    if (error) *error = std::move(message);
    return false;
}

Bytes NetProtocol::pack(const uint8_t* data, size_t size, Packing packing, const Bytes* reference) {
    Bytes out;
    ByteWriter writer(out);
    // Deflated behind its header in the one buffer that is sent.
    const auto deflated = [&](uint8_t kind, const Bytes* dictionary) {
        out.reserve(DEFLATED_HEADER + size + size / 4 + 64);
        writer.u8(kind);
        writer.u32(static_cast<uint32_t>(size));
        return Deflate::compress_into(data, size, dictionary, out);
    };
    if (packing == Packing::DICTIONARY && size > DICTIONARY_OVER && Deflate::available()) {
        if (deflated(AGAINST_DICTIONARY, &dictionary_with(reference)) && out.size() < size + 1) {
            return out;
        }
        out.clear();
    }
    // Every peer reads a plain payload of any size, so a build without deflate still speaks.
    if (packing == Packing::DICTIONARY || size <= COMPRESS_OVER || !Deflate::available()) {
        write_plain(out, data, size);
        return out;
    }
    // A deflate that fails (none does at these sizes) leaves the header alone: the peer
    // refuses it.
    deflated(DEFLATED, nullptr);
    return out;
}

bool NetProtocol::unpack(const uint8_t* data, size_t size, Bytes& out, std::string* error,
                         const Bytes* reference) {
    out.clear();
    if (data == nullptr || size == 0) return true;
    ByteReader reader(data, size);
    const uint8_t kind = reader.u8();
    if (kind == PLAIN) {
        if (size - 1 > MAX_UNPACKED_BYTES) {
            return fail(out, error, format("plain payload of %zu bytes is too long", size - 1));
        }
        out.assign(data + 1, data + size);
        return true;
    }
    if (kind != DEFLATED && kind != AGAINST_DICTIONARY)
        return fail(out, error, format("unknown packing byte %u", kind));
    const uint32_t stated = reader.u32();
    if (!reader.ok()) return fail(out, error, "deflated payload without its length");
    if (stated > MAX_UNPACKED_BYTES) {
        return fail(
            out, error,
            format("stated length %u is above the limit of %zu", stated, MAX_UNPACKED_BYTES));
    }
    std::string why;
    const uint8_t* deflated = data + DEFLATED_HEADER;
    const size_t deflated_size = size - DEFLATED_HEADER;
    if (kind == DEFLATED) {
        if (!Deflate::inflate(deflated, deflated_size, stated, out, &why))
            return fail(out, error, why);
        return true;
    }
    // The stream names its dictionary by checksum: the one with the reference, or, for a payload
    // the sender made to stand on its own, the preset one alone.
    const Bytes with_reference = dictionary_with(reference);
    if (Deflate::inflate(deflated, deflated_size, stated, out, &why, &with_reference)) return true;
    if (reference != nullptr && !reference->empty() &&
        Deflate::inflate(deflated, deflated_size, stated, out, nullptr,
                         &NetProtocol::dictionary())) {
        return true;
    }
    return fail(out, error, why);
}

Bytes NetProtocol::unpack(const Bytes& data) {
    Bytes out;
    std::string error;
    if (!unpack(data.data(), data.size(), out, &error)) {
        Log::warning("NetProtocol: payload dropped (%s)", error.c_str());
    }
    return out;
}

}  // namespace tarvik
