// NetLogin: the login exchange that opens every connection: the client's request (one
// serialised dictionary) and the server's reply, written and read. Reading checks what the
// bytes say before anything is kept: the server learns which refusal applies to a request
// that is not even well formed, and the client takes a reply's slot, token and error key only
// when they are ones the protocol can give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/variant.h"

namespace tarvik {

class NetLogin {
public:
    /// Characters of a reconnect token (lower-case hexadecimal).
    static constexpr size_t TOKEN_LENGTH = 24;
    /// Widest view a request reports: a wider one is taken as this wide; one that is not a
    /// positive number counts as none.
    static constexpr double MAX_VIEW_WIDTH = 4096.0;

    struct Request {
        std::string room;
        /// The token of the last accepted reply; empty on a first join.
        std::string token;
        /// The client's visible view width in pixels (0: none reported).
        double width = 0.0;
        /// The player's options that apply per slot (Net::SLOT_OPTIONS); on reading only the
        /// keys the reader names are kept.
        Dictionary options;
        /// The client reads payloads deflated against the preset dictionary (a room that does not
        /// know the request's key for it ignores it).
        bool reads_dictionary_packing = false;
    };

    struct Reply {
        bool ok = false;
        /// On refusal, the error key.
        std::string error;
        int slot = -1;
        std::string token;
        std::string room;
    };

    static Bytes write_request(const Request& request);
    /// The server's first checks of a request: not a dictionary or "v" not 2 gives
    /// ERROR_VERSION (the returned key); otherwise "" and `out` holds the request with the
    /// room upper-cased, a token that is not TOKEN_LENGTH hex digits taken as none and only
    /// the options among `option_keys` with plain values. The room code and slot checks
    /// belong to the server.
    static std::string read_request(const uint8_t* data, size_t size,
                                    std::span<const char* const> option_keys, Request& out);
    static std::string read_request(const Bytes& bytes, std::span<const char* const> option_keys,
                                    Request& out) {
        return read_request(bytes.data(), bytes.size(), option_keys, out);
    }

    static Bytes write_reply(const Reply& reply);
    /// The client's reading of a reply: a reply that is not a dictionary, lacks "ok", is
    /// refused without a known error key or accepts without a valid slot and token gives
    /// ok false and ERROR_SERVER (a refusal's known key is kept).
    static Reply read_reply(const uint8_t* data, size_t size);
    static Reply read_reply(const Bytes& bytes) { return read_reply(bytes.data(), bytes.size()); }

    static bool is_token(const std::string& token);
};

}  // namespace tarvik
