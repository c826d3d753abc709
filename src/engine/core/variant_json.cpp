#include "engine/core/variant_json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/base64.h"
#include "engine/core/json_text_writer.h"
#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "engine/core/utf8.h"

namespace tarvik {

namespace {

// ---- reading ---------------------------------------------------------------------------

struct Position {
    size_t line = 1;
    size_t column = 1;
};

Position position_of(std::string_view text, size_t offset) {
    Position p;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string at(std::string_view text, size_t offset, const std::string& what) {
    const Position p = position_of(text, offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": " + what;
}

// The parser builds the whole tree before we see it; refusing deep nesting up front keeps a
// hostile "[[[[..." from exhausting the stack in the conversion that follows.
bool nesting_within_limit(std::string_view text, std::string& error) {
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JSON_MAX_DEPTH) {
                error = at(text, i,
                           "nesting deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// nlohmann's messages look like "[json.exception.parse_error.101] parse error at line 1,
// column 2: syntax error ..."; keep the reason, without the tag and its own position.
std::string parse_reason(const char* what) {
    std::string_view message(what);
    if (!message.empty() && message.front() == '[') {
        const size_t tag_end = message.find("] ");
        if (tag_end != std::string_view::npos) message.remove_prefix(tag_end + 2);
    }
    if (message.starts_with("parse error")) {
        const size_t colon = message.find(": ");
        if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

// An out-of-range number ("1e400") is reported without a position; the message quotes the
// literal, so point at its first appearance.
std::string number_overflow_message(std::string_view text, const std::string& reason) {
    const size_t open = reason.find('\'');
    const size_t close = open == std::string::npos ? open : reason.find('\'', open + 1);
    if (close == std::string::npos) return reason;
    const size_t found = text.find(std::string_view(reason).substr(open + 1, close - open - 1));
    return found == std::string_view::npos ? reason : at(text, found, reason);
}

template <class Json>
class JsonReader {
public:
    bool read(const Json& j, Variant& out, int depth);
    const std::string& error() const { return _error; }

private:
    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }
    bool read_object(const Json& j, Variant& out, int depth);
    bool read_tagged(const std::string& tag, const Json& body, Variant& out, int depth,
                     bool& handled);
    bool read_reals(const std::string& tag, const Json& body, size_t count, float* parts);
    bool read_pairs(const Json& body, Variant& out, int depth);

    std::string _error;
};

template <class Json>
bool JsonReader<Json>::read(const Json& j, Variant& out, int depth) {
    if (depth > JSON_MAX_DEPTH) {
        return fail("nesting deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
    }
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::null:
        case T::discarded:
            out = Variant();
            return true;
        case T::boolean:
            out = j.template get<bool>();
            return true;
        case T::number_integer:
            out = j.template get<int64_t>();
            return true;
        case T::number_unsigned: {
            const auto u = j.template get<uint64_t>();
            // Beyond int64 a JSON number can only be kept as a real.
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                out = static_cast<double>(u);
            } else {
                out = static_cast<int64_t>(u);
            }
            return true;
        }
        case T::number_float:
            out = j.template get<double>();
            return true;
        case T::string:
            out = j.template get_ref<const std::string&>();
            return true;
        case T::binary:
            out = Bytes(j.get_binary().begin(), j.get_binary().end());
            return true;
        case T::array: {
            Array items;
            items.reserve(j.size());
            for (const Json& e : j) {
                Variant item;
                if (!read(e, item, depth + 1)) return false;
                items.push_back(std::move(item));
            }
            out = std::move(items);
            return true;
        }
        case T::object:
            return read_object(j, out, depth);
    }
    return fail("unsupported JSON value");
}

template <class Json>
bool JsonReader<Json>::read_object(const Json& j, Variant& out, int depth) {
    if (j.size() == 1 && !j.begin().key().empty() && j.begin().key().front() == '$') {
        bool handled = false;
        if (!read_tagged(j.begin().key(), j.begin().value(), out, depth, handled)) return false;
        if (handled) return true;
    }
    Dictionary dict;
    for (auto it = j.begin(); it != j.end(); ++it) {
        Variant item;
        if (!read(it.value(), item, depth + 1)) return false;
        dict.set(it.key(), std::move(item));
    }
    out = std::move(dict);
    return true;
}

template <class Json>
bool JsonReader<Json>::read_tagged(const std::string& tag, const Json& body, Variant& out,
                                   int depth, bool& handled) {
    handled = true;
    float parts[4] = {};
    if (tag == "$vec2") {
        if (!read_reals(tag, body, 2, parts)) return false;
        out = Vector2(parts[0], parts[1]);
    } else if (tag == "$rect2") {
        if (!read_reals(tag, body, 4, parts)) return false;
        out = Rect2(parts[0], parts[1], parts[2], parts[3]);
    } else if (tag == "$color") {
        if (!read_reals(tag, body, 4, parts)) return false;
        out = Color(parts[0], parts[1], parts[2], parts[3]);
    } else if (tag == "$bytes") {
        Bytes bytes;
        if (!body.is_string() ||
            !base64_decode(body.template get_ref<const std::string&>(), bytes)) {
            return fail("$bytes wants a base64 string");
        }
        out = std::move(bytes);
    } else if (tag == "$float") {
        if (!read_reals(tag, Json::array({body}), 1, parts)) return false;
        // The float32 path would lose a double's precision; only specials come this way,
        // but a plain number is read at full width.
        out = body.is_number() ? body.template get<double>() : static_cast<double>(parts[0]);
    } else if (tag == "$dict") {
        return read_pairs(body, out, depth);
    } else {
        handled = false;  // an ordinary key that merely starts with '$'
    }
    return true;
}

template <class Json>
bool JsonReader<Json>::read_reals(const std::string& tag, const Json& body, size_t count,
                                  float* parts) {
    const std::string wanted = tag + " wants an array of " + std::to_string(count) + " numbers";
    if (!body.is_array() || body.size() != count) return fail(wanted);
    for (size_t i = 0; i < count; ++i) {
        const Json& e = body[i];
        if (e.is_number()) {
            parts[i] = static_cast<float>(e.template get<double>());
        } else if (e.is_string() && e == "inf") {
            parts[i] = std::numeric_limits<float>::infinity();
        } else if (e.is_string() && e == "-inf") {
            parts[i] = -std::numeric_limits<float>::infinity();
        } else if (e.is_string() && e == "nan") {
            parts[i] = std::numeric_limits<float>::quiet_NaN();
        } else {
            return fail(wanted);
        }
    }
    return true;
}

template <class Json>
bool JsonReader<Json>::read_pairs(const Json& body, Variant& out, int depth) {
    if (!body.is_array()) return fail("$dict wants an array of [key, value] pairs");
    Dictionary dict;
    for (const Json& pair : body) {
        if (!pair.is_array() || pair.size() != 2)
            return fail("$dict wants an array of [key, value] pairs");
        Variant key;
        Variant value;
        if (!read(pair[0], key, depth + 2) || !read(pair[1], value, depth + 2)) return false;
        dict.set(key, std::move(value));
    }
    out = std::move(dict);
    return true;
}

template <class Json>
bool read_document(const Json& json, Variant& out, std::string* error) {
    JsonReader<Json> reader;
    out = Variant();
    if (reader.read(json, out, 1)) return true;
    out = Variant();
    if (error) *error = reader.error();
    return false;
}

template <class Json>
Variant read_or_log(const Json& json) {
    Variant out;
    std::string error;
    if (!read_document(json, out, &error)) Log::warning("from_json: %s", error.c_str());
    return out;
}

// ---- building documents ----------------------------------------------------------------

template <class Json>
Json real32_value(float v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // The double whose shortest text is the float's shortest text, so dump() stays short and
    // still reads back to the same float.
    int64_t unused = 0;
    double wide = static_cast<double>(v);
    parse_number(format_real32(v), unused, wide);
    return wide;
}

template <class Json>
Json tagged(const char* tag, Json body) {
    Json out = Json::object();
    out[tag] = std::move(body);
    return out;
}

template <class Json>
Json build(const Variant& v) {
    switch (v.type()) {
        case VariantType::NIL:
        case VariantType::OBJECT:
            return nullptr;
        case VariantType::BOOL:
            return v.to_bool();
        case VariantType::INT:
            return v.to_int();
        case VariantType::FLOAT: {
            const double d = v.to_float();
            if (std::isfinite(d)) return d;
            return tagged<Json>("$float", std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf"));
        }
        case VariantType::STRING:
            return sanitize_utf8(v.as_string());
        case VariantType::VECTOR2: {
            const Vector2 p = v.to_vector2();
            return tagged<Json>("$vec2",
                                Json::array({real32_value<Json>(p.x), real32_value<Json>(p.y)}));
        }
        case VariantType::RECT2: {
            const Rect2 r = v.to_rect2();
            return tagged<Json>(
                "$rect2",
                Json::array({real32_value<Json>(r.position.x), real32_value<Json>(r.position.y),
                             real32_value<Json>(r.size.x), real32_value<Json>(r.size.y)}));
        }
        case VariantType::COLOR: {
            const Color c = v.to_color();
            return tagged<Json>("$color",
                                Json::array({real32_value<Json>(c.r), real32_value<Json>(c.g),
                                             real32_value<Json>(c.b), real32_value<Json>(c.a)}));
        }
        case VariantType::ARRAY: {
            Json out = Json::array();
            for (const Variant& e : v.as_array()) out.push_back(build<Json>(e));
            return out;
        }
        case VariantType::DICTIONARY: {
            const Dictionary& dict = v.as_dictionary();
            if (is_plain_json_object(dict)) {
                Json out = Json::object();
                for (const auto& [key, value] : dict)
                    out[sanitize_utf8(key.as_string())] = build<Json>(value);
                return out;
            }
            Json pairs = Json::array();
            for (const auto& [key, value] : dict)
                pairs.push_back(Json::array({build<Json>(key), build<Json>(value)}));
            return tagged<Json>("$dict", std::move(pairs));
        }
        case VariantType::BYTES:
            return tagged<Json>("$bytes", base64_encode(v.as_bytes().data(), v.as_bytes().size()));
    }
    return nullptr;
}

}  // namespace

std::string to_json(const Variant& value, const JsonStyle& style) {
    return JsonTextWriter(style).write(value);
}

bool parse_json(std::string_view text, Variant& out, std::string* error) {
    out = Variant();
    std::string message;
    if (nesting_within_limit(text, message)) {
        try {
            const auto json = nlohmann::ordered_json::parse(text.begin(), text.end());
            if (read_document(json, out, &message)) return true;
        } catch (const nlohmann::json::parse_error& e) {
            message = at(text, e.byte > 0 ? e.byte - 1 : 0, parse_reason(e.what()));
        } catch (const nlohmann::json::out_of_range& e) {
            message = number_overflow_message(text, parse_reason(e.what()));
        } catch (const std::exception& e) {
            message = e.what();
        }
    }
    if (error) {
        *error = message;
    } else {
        Log::warning("parse_json: %s", message.c_str());
    }
    return false;
}

bool from_json(const nlohmann::json& json, Variant& out, std::string* error) {
    return read_document(json, out, error);
}
bool from_json(const nlohmann::ordered_json& json, Variant& out, std::string* error) {
    return read_document(json, out, error);
}
Variant from_json(const nlohmann::json& json) {
    return read_or_log(json);
}
Variant from_json(const nlohmann::ordered_json& json) {
    return read_or_log(json);
}

nlohmann::json to_json_value(const Variant& value) {
    return build<nlohmann::json>(value);
}
nlohmann::ordered_json to_ordered_json_value(const Variant& value) {
    return build<nlohmann::ordered_json>(value);
}

}  // namespace tarvik
