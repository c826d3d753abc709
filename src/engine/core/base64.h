// Base64 (RFC 4648, standard alphabet, padded) for binary data inside text formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

std::string base64_encode(const uint8_t* data, size_t size);
/// Strict: refuses other characters, missing or misplaced padding and stray bits.
bool base64_decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace tarvik
