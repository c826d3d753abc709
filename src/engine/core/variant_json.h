// JSON for Variant values: scene files, data records, saves and tools read and write values
// through here, and the types plain JSON lacks survive the round trip.
//
// Plain JSON maps to nil, bool, INT (numbers without fraction or exponent), FLOAT (with one;
// a FLOAT is always written with one, "1.0"), string, Array and Dictionary (string keys).
// Other values are one-key objects:
//   {"$vec2": [x, y]}   {"$rect2": [x, y, w, h]}   {"$color": [r, g, b, a]}
//   {"$bytes": "<base64>"}   {"$float": "inf" | "-inf" | "nan"}
//   {"$dict": [[key, value], ...]}  a Dictionary with a non-string key, or whose only key
//                                   is one of these tags (so it is never mistaken for one)
// Vector, rectangle and colour components are float32, written so they read back
// bit-identical; a non-finite component is written as the string "inf", "-inf" or "nan".
// Object handles are written as null. Strings that are not valid UTF-8 are written with
// U+FFFD in place of the bad bytes.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

namespace tarvik {

struct JsonStyle {
    /// One level of indentation ("\t", "  "); empty writes everything on one compact line.
    std::string indent;
    /// Object keys in byte order instead of insertion order (stable diffs, reproducible files).
    bool sort_keys = false;
};

/// Deeper nesting than this (JSON levels) is refused when reading.
inline constexpr int JSON_MAX_DEPTH = 512;

std::string to_json(const Variant& value, const JsonStyle& style = {});

/// Parses text into `out` (nil on failure). On failure `error` gets a message with the line
/// and column ("line 3, column 7: ..."); without `error` the failure is logged.
bool parse_json(std::string_view text, Variant& out, std::string* error = nullptr);

/// Converts an already parsed document, reading the same "$" forms. On a malformed form the
/// result is nil and `error` says why.
bool from_json(const nlohmann::json& json, Variant& out, std::string* error);
bool from_json(const nlohmann::ordered_json& json, Variant& out, std::string* error);
/// As above; a malformed form is logged and gives nil.
Variant from_json(const nlohmann::json& json);
Variant from_json(const nlohmann::ordered_json& json);

/// The same encoding as to_json, as a document for code that builds JSON itself. nlohmann::json
/// sorts object keys; the ordered form keeps insertion order.
nlohmann::json to_json_value(const Variant& value);
nlohmann::ordered_json to_ordered_json_value(const Variant& value);

}  // namespace tarvik
