// The web build's Deflate: Debian ships no zlib that emscripten can link, and emscripten's own
// port downloads its sources at build time, so this build sends payloads undeflated (every
// peer reads a plain payload) and inflates what the room server deflates with our own
// inflater (zlib_inflate).
#include "engine/core/log.h"
#include "engine/net/deflate.h"
#include "engine/net/zlib_inflate.h"

namespace tarvik {

bool Deflate::available() {
    return false;
}

Bytes Deflate::compress(const uint8_t*, size_t size, const Bytes*) {
    Log::error("Deflate: cannot compress %zu bytes (this build has no deflate)", size);
    return {};
}

bool Deflate::compress_into(const uint8_t* data, size_t size, const Bytes* dictionary, Bytes&) {
    compress(data, size, dictionary);
    return false;
}

bool Deflate::inflate(const uint8_t* data, size_t size, size_t expected_size, Bytes& out,
                      std::string* error, const Bytes* dictionary) {
    return ZlibInflate::inflate(data, size, expected_size, out, error, dictionary);
}

}  // namespace tarvik
