/*
 * Checks that two 32-byte fills succeed and differ, and that the first is not left zeroed.
 */
#include "engine/core/crypto_random.h"

#include <gtest/gtest.h>

#include <array>

namespace tarvik {
namespace {

TEST(CryptoRandom, FillsBuffersThatDiffer) {
    std::array<uint8_t, 32> a{};
    std::array<uint8_t, 32> b{};
    ASSERT_TRUE(crypto_random_bytes(a.data(), a.size()));
    ASSERT_TRUE(crypto_random_bytes(b.data(), b.size()));
    EXPECT_NE(a, b);
    EXPECT_NE(a, (std::array<uint8_t, 32>{}));
    // A zero length succeeds even with a null pointer.
    EXPECT_TRUE(crypto_random_bytes(nullptr, 0));
}

}  // namespace
}  // namespace tarvik
