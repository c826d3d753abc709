#include "engine/net/deflate.h"

#include <zlib.h>

#include <limits>

#include "engine/core/log.h"

namespace tarvik {

namespace {

bool fail(Bytes& out, std::string* error, std::string message) {
    out.clear();
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

bool Deflate::available() {
    return true;
}

Bytes Deflate::compress(const uint8_t* data, size_t size) {
    uLongf bound = compressBound(static_cast<uLong>(size));
    Bytes out(bound);
    const int result =
        compress2(out.data(), &bound, data, static_cast<uLong>(size), Z_DEFAULT_COMPRESSION);
    if (result != Z_OK) {
        Log::error("Deflate: cannot compress %zu bytes (zlib %d)", size, result);
        return {};
    }
    out.resize(bound);
    return out;
}

bool Deflate::inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                      std::string* error) {
    out.clear();
    if (data == nullptr || size == 0) return fail(out, error, "no compressed data");
    constexpr size_t LIMIT = std::numeric_limits<uLong>::max();
    if (size > LIMIT || expected_size > LIMIT) return fail(out, error, "data too large");
    if (expected_size / MAX_RATIO > size) {
        return fail(out, error,
                    format("%zu compressed bytes cannot inflate to %zu", size, expected_size));
    }
    // One byte of room beyond the stated size tells "exactly" from "at least".
    Bytes spare(expected_size + 1);
    uLongf produced = static_cast<uLongf>(spare.size());
    uLong consumed = static_cast<uLong>(size);
    const int result = uncompress2(spare.data(), &produced, data, &consumed);
    if (result == Z_BUF_ERROR && produced == spare.size()) {
        return fail(out, error, format("data inflates past the stated %zu bytes", expected_size));
    }
    if (result != Z_OK) {
        return fail(out, error, format("bad compressed data (zlib %d)", result));
    }
    if (produced != expected_size) {
        return fail(out, error,
                    format("data inflates to %lu bytes, not the stated %zu",
                           static_cast<unsigned long>(produced), expected_size));
    }
    if (consumed != size) {
        return fail(out, error,
                    format("%lu bytes after the compressed stream",
                           static_cast<unsigned long>(size - consumed)));
    }
    spare.resize(expected_size);
    out = std::move(spare);
    return true;
}

}  // namespace tarvik
