#include "engine/net/deflate.h"

#include <zlib.h>

#include <limits>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// zlib's largest window, which holds a payload's dictionary; and a match table sized for
// payloads of a few kilobytes.
constexpr int WINDOW_BITS = 15;
constexpr int MEMORY_LEVEL = 7;

bool fail(Bytes& out, std::string* error, std::string message) {
    out.clear();
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

bool Deflate::available() {
    return true;
}

// One stream per thread, reset for each payload: setting a stream up allocates and clears a
// few hundred kilobytes, which costs more than deflating a snapshot. A reset still clears the
// match table, hence its size (32 KiB instead of zlib's usual 64): the stream is the same
// format, read by every inflater, for half the reset. A smaller table costs more than it
// saves on a keyframe of several kilobytes.
Bytes Deflate::compress(const uint8_t* data, size_t size, const Bytes* dictionary) {
    Bytes out;
    if (!compress_into(data, size, dictionary, out)) return {};
    return out;
}

bool Deflate::compress_into(const uint8_t* data, size_t size, const Bytes* dictionary, Bytes& out) {
    struct Stream {
        z_stream z{};
        bool ready = false;
        Stream() {
            ready = deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, WINDOW_BITS, MEMORY_LEVEL,
                                 Z_DEFAULT_STRATEGY) == Z_OK;
        }
        ~Stream() {
            if (ready) deflateEnd(&z);
        }
    };
    thread_local Stream stream;
    if (!stream.ready || size > std::numeric_limits<uInt>::max()) {
        Log::error("Deflate: cannot compress %zu bytes", size);
        return false;
    }
    z_stream& z = stream.z;
    deflateReset(&z);
    if (dictionary != nullptr &&
        deflateSetDictionary(&z, dictionary->data(), static_cast<uInt>(dictionary->size())) !=
            Z_OK) {
        Log::error("Deflate: cannot set a dictionary of %zu bytes", dictionary->size());
        return false;
    }
    const size_t at = out.size();
    out.resize(at + deflateBound(&z, static_cast<uLong>(size)));
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data() + at;
    z.avail_out = static_cast<uInt>(out.size() - at);
    const int result = deflate(&z, Z_FINISH);
    if (result != Z_STREAM_END) {
        Log::error("Deflate: cannot compress %zu bytes (zlib %d)", size, result);
        out.resize(at);
        return false;
    }
    out.resize(at + z.total_out);
    return true;
}

bool Deflate::inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                      std::string* error, const Bytes* dictionary) {
    out.clear();
    if (data == nullptr || size == 0) return fail(out, error, "no compressed data");
    constexpr size_t LIMIT = std::numeric_limits<uInt>::max() / 2;
    if (size > LIMIT || expected_size > LIMIT) return fail(out, error, "data too large");
    if (expected_size / MAX_RATIO > size) {
        return fail(out, error,
                    format("%zu compressed bytes cannot inflate to %zu", size, expected_size));
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return fail(out, error, "cannot start inflating");
    // One byte of room beyond the stated size tells "exactly" from "at least".
    Bytes spare(expected_size + 1);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = spare.data();
    z.avail_out = static_cast<uInt>(spare.size());
    int result = ::inflate(&z, Z_FINISH);
    if (result == Z_NEED_DICT) {
        if (dictionary == nullptr) {
            inflateEnd(&z);
            return fail(out, error, "the data needs a preset dictionary");
        }
        if (inflateSetDictionary(&z, dictionary->data(), static_cast<uInt>(dictionary->size())) !=
            Z_OK) {
            inflateEnd(&z);
            return fail(out, error, "the data needs another preset dictionary");
        }
        result = ::inflate(&z, Z_FINISH);
    }
    // Counted from what is left: zlib's running totals miss what it read before asking for
    // the dictionary.
    const size_t produced = spare.size() - z.avail_out;
    const size_t consumed = size - z.avail_in;
    inflateEnd(&z);
    if (result != Z_STREAM_END && produced == spare.size()) {
        return fail(out, error, format("data inflates past the stated %zu bytes", expected_size));
    }
    if (result == Z_BUF_ERROR) {
        return fail(out, error, format("bad compressed data (zlib %d)", Z_DATA_ERROR));
    }
    if (result != Z_STREAM_END) {
        return fail(out, error, format("bad compressed data (zlib %d)", result));
    }
    if (produced != expected_size) {
        return fail(
            out, error,
            format("data inflates to %zu bytes, not the stated %zu", produced, expected_size));
    }
    if (consumed != size) {
        return fail(out, error, format("%zu bytes after the compressed stream", size - consumed));
    }
    spare.resize(expected_size);
    out = std::move(spare);
    return true;
}

}  // namespace tarvik
