// The web build's generator: getentropy, which emscripten answers from the browser's
// crypto.getRandomValues (there is no OpenSSL in the page).
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/crypto_random.h"
#include "engine/core/log.h"

namespace tarvik {

bool crypto_random_bytes(uint8_t* out, size_t n) {
    if (n == 0) return true;
    if (out == nullptr) {
        Log::error("crypto_random_bytes: null output buffer");
        return false;
    }
    // getentropy hands out at most 256 bytes a call.
    constexpr size_t CHUNK = 256;
    while (n > 0) {
        const size_t chunk = n < CHUNK ? n : CHUNK;
        if (getentropy(out, chunk) != 0) {
            Log::error("crypto_random_bytes: getentropy failed (%s)", std::strerror(errno));
            return false;
        }
        out += chunk;
        n -= chunk;
    }
    return true;
}

}  // namespace tarvik
