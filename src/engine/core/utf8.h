// UTF-8 checks for text that leaves the process (JSON, files): strings in memory may hold any
// bytes, but writers must emit well-formed UTF-8 (RFC 3629: no overlongs, no surrogates).
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

bool is_valid_utf8(std::string_view text);
/// The text with each run of ill-formed bytes replaced by one U+FFFD.
std::string sanitize_utf8(std::string_view text);

}  // namespace tarvik
