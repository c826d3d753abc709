// The web build's Deflate: Debian ships no zlib that emscripten can link, and emscripten's own
// port downloads its sources at build time, so this build sends payloads undeflated and
// refuses deflated ones with a reason.
#include "engine/core/log.h"
#include "engine/net/deflate.h"

namespace tarvik {

bool Deflate::available() {
    return false;
}

Bytes Deflate::compress(const uint8_t*, size_t size) {
    Log::error("Deflate: cannot compress %zu bytes (this build has no deflate)", size);
    return {};
}

bool Deflate::inflate(const uint8_t*, size_t, size_t, Bytes& out, std::string* error) {
    out.clear();
    if (error) *error = "this build has no deflate";
    return false;
}

}  // namespace tarvik
