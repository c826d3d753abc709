// GatewayRequest: the gateway's reading of what a browser or a player's program sends it:
// request targets and their queries, room codes, static file paths and the listen address.
// Every input here is untrusted; each function refuses rather than guesses.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik {

class GatewayRequest {
public:
    /// Room codes: 4 characters of this alphabet, with no look-alikes (I, L, O, 0, 1).
    static constexpr std::string_view CODE_ALPHABET = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
    static constexpr size_t CODE_LENGTH = 4;
    static constexpr size_t MAX_TARGET_BYTES = 2048;

    struct Target {
        std::string path;                                        ///< decoded, starting with "/"
        std::vector<std::pair<std::string, std::string>> query;  ///< decoded, in order
        /// The first value of `key`, or nullptr.
        const std::string* value(std::string_view key) const;
    };

    static bool is_room_code(std::string_view text);
    /// Splits "/path?a=b&c=d" and decodes %XX (and "+" in the query). False for a target that
    /// is not a path, too long, with a bad escape or a NUL byte.
    static bool parse_target(std::string_view target, Target& out);
    /// The file below `root` that the decoded URL path names ("index.html" for a folder), or
    /// false for a path that would leave the root, names a hidden file or holds a backslash.
    static bool static_file(const std::string& root, std::string_view url_path, std::string& out);
    /// "ADDR:PORT" with a port of 0..65535 (0: any free one; an IPv6 address in brackets).
    static bool parse_listen(std::string_view text, std::string& address, int& port);
    static const char* content_type(std::string_view file_path);
};

}  // namespace tarvik
