/*
 * Checks base64_encode and base64_decode against each other's table entries in both directions,
 * then checks that the decoder accepts one spelling per byte sequence.
 */
#include "engine/core/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

TEST(Base64, MatchesTheRfcVectorsBothWays) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Case& c : cases) {
        const std::string plain = c.plain;
        EXPECT_EQ(base64_encode(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()),
                  c.encoded);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(base64_decode(c.encoded, decoded)) << c.encoded;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), plain);
    }
}

TEST(Base64, RefusesAnythingButTheCanonicalForm) {
    // "Zh==" would give the same byte as "Zg==", but its unused low bits are not zero. "Zm9="
    // fails for the same reason; the others have wrong padding, length or characters.
    for (const char* bad :
         {"Zg", "Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm 9", "Zh==", "Zm9=", "=Zm9"}) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(base64_decode(bad, out)) << bad;
    }
}

}  // namespace
}  // namespace tarvik
