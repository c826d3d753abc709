/*
 * Fills a buffer from OpenSSL's generator and falls back to the kernel's getrandom when that
 * fails.
 */
#include "engine/core/crypto_random.h"

#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/core/log.h"

namespace tarvik {

namespace {

bool openssl_bytes(uint8_t* out, size_t n) {
    while (n > 0) {
        // RAND_bytes takes its length as an int, so larger requests go in pieces.
        const size_t chunk = n < static_cast<size_t>(INT_MAX) ? n : static_cast<size_t>(INT_MAX);
        if (RAND_bytes(out, static_cast<int>(chunk)) != 1) return false;
        out += chunk;
        n -= chunk;
    }
    return true;
}

bool getrandom_bytes(uint8_t* out, size_t n) {
    while (n > 0) {
        // May deliver fewer bytes than asked, or be interrupted by a signal, so the loop goes on
        // until all are there.
        const ssize_t got = getrandom(out, n, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            Log::error("crypto_random_bytes: getrandom failed (%s)", std::strerror(errno));
            return false;
        }
        out += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace

bool crypto_random_bytes(uint8_t* out, size_t n) {
    if (n == 0) return true;
    if (out == nullptr) {
        Log::error("crypto_random_bytes: null output buffer");
        return false;
    }
    if (openssl_bytes(out, n)) return true;
    Log::warning("crypto_random_bytes: OpenSSL generator failed, using getrandom");
    // Starts again from the first byte, overwriting whatever OpenSSL had filled before failing.
    return getrandom_bytes(out, n);
}

}  // namespace tarvik
