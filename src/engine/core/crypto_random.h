// Unpredictable bytes for secrets (session tokens, room keys), from the system's
// cryptographic generator. Not for gameplay randomness: that is Rng, seeded and repeatable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

/// Fills `out` with `n` cryptographically secure random bytes. Returns false (and logs) when
/// no secure source answered; `out` must then not be used.
bool crypto_random_bytes(uint8_t* out, size_t n);

}  // namespace tarvik
