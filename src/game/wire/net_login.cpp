/*
 * Writes and reads both halves of the login as one dictionary each, passed through NetProtocol's
 * serialize and deserialize. The two readers start from a default result and copy a field over
 * once its type and value have been checked. They differ in strictness: read_request refuses only
 * over the form or version and drops any other bad field, while read_reply turns an acceptance
 * with a bad slot or token into a server error.
 */
#include "game/wire/net_login.h"

#include <algorithm>
#include <cmath>

#include "game/core/players.h"
#include "game/wire/net_protocol.h"

namespace tarvik {

namespace {

// Changes ASCII letters only and does not depend on the locale; other bytes, such as those of
// UTF-8 text, pass unchanged.
std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

bool is_option_key(const Variant& key, std::span<const char* const> option_keys) {
    if (!key.is(VariantType::STRING)) return false;
    return std::any_of(option_keys.begin(), option_keys.end(),
                       [&](const char* known) { return key.as_string() == known; });
}

// Strings, containers, NaN and infinities are turned away, so what is kept is a single finite
// value.
bool is_plain_option_value(const Variant& v) {
    return v.is(VariantType::BOOL) || v.is(VariantType::INT) ||
           (v.is(VariantType::FLOAT) && std::isfinite(v.to_float()));
}

NetLogin::Reply server_error() {
    NetLogin::Reply reply;
    reply.error = NetProtocol::ERROR_SERVER;
    return reply;
}

}  // namespace

// Upper-case hex digits fail too, so a token has to come back exactly as it was issued.
bool NetLogin::is_token(const std::string& token) {
    return token.size() == TOKEN_LENGTH && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

Bytes NetLogin::write_request(const Request& request) {
    Dictionary d;
    d.set("v", NetProtocol::VERSION);
    d.set("room", upper(request.room));
    d.set("token", request.token);
    d.set("width", request.width);
    d.set("options", request.options);
    if (request.reads_dictionary_packing) {
        d.set(NetProtocol::LOGIN_PACKING, Array{NetProtocol::DICTIONARY_PACKING});
    }
    return NetProtocol::serialize(d);
}

std::string NetLogin::read_request(const uint8_t* data, size_t size,
                                   std::span<const char* const> option_keys, Request& out) {
    out = Request();
    Variant value;
    if (!NetProtocol::deserialize(data, size, value, nullptr) ||
        !value.is(VariantType::DICTIONARY)) {
        return NetProtocol::ERROR_VERSION;
    }
    const Dictionary& d = value.as_dictionary();
    // "v" may arrive as the real 2.0; text or any other number is another version.
    const Variant v = d.get("v", -1);
    // A missing "v" reads as -1 and fails here. The version is settled before any other field is
    // read, so on refusal `out` still holds its defaults.
    if (!v.is_number() || v.to_float() != NetProtocol::VERSION) return NetProtocol::ERROR_VERSION;
    const Variant room = d.get("room", "");
    if (room.is(VariantType::STRING)) out.room = upper(room.as_string());
    const Variant token = d.get("token", "");
    // A malformed token is no refusal: it stays empty and the request reads like a first join.
    if (token.is(VariantType::STRING) && is_token(token.as_string())) out.token = token.as_string();
    const Variant width = d.get("width", 0.0);
    if (width.is_number()) {
        const double w = width.to_float();
        // Wider than any real screen is cut to the widest a room takes; nothing else is a width.
        if (std::isfinite(w) && w > 0.0) out.width = std::min(w, MAX_VIEW_WIDTH);
    }
    const Variant options = d.get("options");
    if (options.is(VariantType::DICTIONARY)) {
        for (const auto& [key, option] : options.as_dictionary()) {
            // The key must match exactly, so the result can hold no more entries than option_keys
            // names.
            if (is_option_key(key, option_keys) && is_plain_option_value(option))
                out.options.set(key, option);
        }
    }
    const Variant packing = d.get(NetProtocol::LOGIN_PACKING);
    if (packing.is(VariantType::ARRAY)) {
        for (const Variant& kind : packing.as_array()) {
            // The array may list several kinds; unknown ones are passed over, so a client can
            // offer more without being refused.
            if (kind.is(VariantType::INT) && kind.to_int() == NetProtocol::DICTIONARY_PACKING)
                out.reads_dictionary_packing = true;
        }
    }
    return "";
}

Bytes NetLogin::write_reply(const Reply& reply) {
    Dictionary d;
    d.set("ok", reply.ok);
    if (reply.ok) {
        d.set("slot", reply.slot);
        d.set("token", reply.token);
        d.set("room", reply.room);
    } else {
        d.set("error", reply.error);
    }
    return NetProtocol::serialize(d);
}

NetLogin::Reply NetLogin::read_reply(const uint8_t* data, size_t size) {
    Variant value;
    if (!NetProtocol::deserialize(data, size, value, nullptr) ||
        !value.is(VariantType::DICTIONARY)) {
        return server_error();
    }
    const Dictionary& d = value.as_dictionary();
    const Variant ok = d.get("ok");
    // A missing or non-boolean "ok" counts as a refusal, never as acceptance.
    if (!ok.is(VariantType::BOOL) || !ok.to_bool()) {
        Reply reply = server_error();
        const Variant error = d.get("error");
        // An unknown key is replaced by ERROR_SERVER, so callers meet only keys that is_error_key
        // accepts.
        if (error.is(VariantType::STRING) && NetProtocol::is_error_key(error.as_string())) {
            reply.error = error.as_string();
        }
        return reply;
    }
    const Variant slot = d.get("slot");
    const Variant token = d.get("token");
    // The types are tested before the values are taken, and the slot's range before line-narrowing
    // to int, so a huge number cannot wrap into a valid slot.
    if (!slot.is(VariantType::INT) || slot.to_int() < 0 || slot.to_int() >= Players::MAX_SLOTS ||
        !token.is(VariantType::STRING) || !is_token(token.as_string())) {
        return server_error();
    }
    Reply reply;
    reply.ok = true;
    reply.slot = static_cast<int>(slot.to_int());
    reply.token = token.as_string();
    const Variant room = d.get("room");
    // The room is optional: without it the login still stands and reply.room is empty.
    if (room.is(VariantType::STRING)) reply.room = room.as_string();
    return reply;
}

}  // namespace tarvik
