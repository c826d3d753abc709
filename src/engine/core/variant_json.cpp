/*
 * Turns JSON text or an nlohmann document into a Variant, and a Variant into either. Text is first
 * scanned for depth and then streamed as parser events into VariantBuilder, while a ready document
 * is walked by JsonReader. Both hand a finished object to finish_object, which asks TagReader
 * whether its single key is a tag, so the two inputs read the same forms. In the other direction
 * to_json passes the value to JsonTextWriter, and the document functions use build. The readers
 * report failure by returning false and keeping a message, which the public functions return or
 * log.
 */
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
    // Both count from 1. A column counts bytes, so a two-byte UTF-8 character advances it by two.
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
    // Brackets are counted, not matched: a stray "]" or a "[}" passes here and is left for the
    // parser to reject. At a limit of 512 the 512th open bracket is accepted and the 513th fails,
    // with its own position in the message.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Brackets inside a string are text, so the scan has to know where each string ends. In
        // "a\"[" the backslash marks the quote after it as escaped, the string goes on, and the
        // "[" is not counted.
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
    // The view is only trimmed, and copied at the end, because the characters belong to the
    // exception. "[json.exception.out_of_range.406] number overflow parsing '1e400'" loses just
    // its tag.
    std::string_view message(what);
    if (!message.empty() && message.front() == '[') {
        const size_t tag_end = message.find("] ");
        if (tag_end != std::string_view::npos) message.remove_prefix(tag_end + 2);
    }
    if (message.starts_with("parse error")) {
        // The first ": " ends the position; colons further on belong to the reason and stay.
        const size_t colon = message.find(": ");
        if (colon != std::string_view::npos) message.remove_prefix(colon + 2);
    }
    return std::string(message);
}

// An out-of-range number ("1e400") is reported without a position; the message quotes the
// literal, so point at its first appearance.
std::string number_overflow_message(std::string_view text, const std::string& reason) {
    // From "number overflow parsing '1e400'" the quotes give 1e400, which is then searched for in
    // the text. A message without two quotes, or a literal that is not found, comes back without a
    // position.
    const size_t open = reason.find('\'');
    const size_t close = open == std::string::npos ? open : reason.find('\'', open + 1);
    if (close == std::string::npos) return reason;
    const size_t found = text.find(std::string_view(reason).substr(open + 1, close - open - 1));
    return found == std::string_view::npos ? reason : at(text, found, reason);
}

// The "$" forms, applied once an object's only entry is known. `body` is already converted, so
// nested forms inside it are resolved; `handled` stays false for a key that merely starts with
// '$'.
class TagReader {
public:
    // False means a malformed form, with the reason in error(). True with `handled` false means
    // the tag is unknown and `out` was not touched.
    bool read(const std::string& tag, Variant& body, Variant& out, bool& handled);
    const std::string& error() const { return _error; }

private:
    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }
    bool read_reals(const std::string& tag, const Variant& body, size_t count, float* parts);
    bool read_pairs(Variant& body, Variant& out);

    std::string _error;
};

bool TagReader::read(const std::string& tag, Variant& body, Variant& out, bool& handled) {
    // Set first so that the tag branches need not do it; only the final else clears it. A failed
    // read leaves it true as well, so the return value has to be tested before it.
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
        if (!body.is(VariantType::STRING) || !base64_decode(body.as_string(), bytes)) {
            return fail("$bytes wants a base64 string");
        }
        out = std::move(bytes);
    } else if (tag == "$float") {
        // The body is a bare value here, so it is wrapped in a one-element array to share
        // read_reals, which checks it and turns the three special strings into reals.
        if (!read_reals(tag, Array{body}, 1, parts)) return false;
        // The float32 path would lose a double's precision; only specials come this way,
        // but a plain number is read at full width.
        const bool number = body.is(VariantType::INT) || body.is(VariantType::FLOAT);
        // Going through parts[0] would turn 0.1 into 0.10000000149011612. An integer body is
        // accepted too and comes out as a FLOAT.
        out = number ? body.to_float() : static_cast<double>(parts[0]);
    } else if (tag == "$dict") {
        return read_pairs(body, out);
    } else {
        handled = false;
    }
    return true;
}

// The count must match exactly, and each element must be a number or one of the three exact
// strings: "Inf" or a quoted "1" fails the whole form. `parts` may be partly filled by then, so it
// is meaningful only after a true return.
bool TagReader::read_reals(const std::string& tag, const Variant& body, size_t count,
                           float* parts) {
    const std::string wanted = tag + " wants an array of " + std::to_string(count) + " numbers";
    if (!body.is(VariantType::ARRAY) || body.as_array().size() != count) return fail(wanted);
    for (size_t i = 0; i < count; ++i) {
        const Variant& e = body.as_array()[i];
        if (e.is(VariantType::INT) || e.is(VariantType::FLOAT)) {
            parts[i] = static_cast<float>(e.to_float());
        } else if (e == Variant("inf")) {
            parts[i] = std::numeric_limits<float>::infinity();
        } else if (e == Variant("-inf")) {
            parts[i] = -std::numeric_limits<float>::infinity();
        } else if (e == Variant("nan")) {
            parts[i] = std::numeric_limits<float>::quiet_NaN();
        } else {
            return fail(wanted);
        }
    }
    return true;
}

// Values are moved out of `body`, so it is spent afterwards, even when a later pair fails. `out`
// is assigned only once each pair has passed. The first element of a pair becomes the key with the
// type it was read as: [[1, "a"]] gives the integer key 1.
bool TagReader::read_pairs(Variant& body, Variant& out) {
    const char* wanted = "$dict wants an array of [key, value] pairs";
    if (!body.is(VariantType::ARRAY)) return fail(wanted);
    Dictionary dict;
    dict.reserve(body.as_array().size());
    for (Variant& pair : body.as_array()) {
        if (!pair.is(VariantType::ARRAY) || pair.as_array().size() != 2) return fail(wanted);
        Array& kv = pair.as_array();
        dict.set(kv[0], std::move(kv[1]));
    }
    out = std::move(dict);
    return true;
}

// An object's entries are gathered as a Dictionary first; a lone "$" key then turns it into the
// value the tag names.
bool finish_object(Dictionary& dict, Variant& out, TagReader& tags) {
    // The size is tested first because a "$" key beside other keys is ordinary data: {"$vec2": [1,
    // 2], "n": 0} stays a Dictionary.
    if (dict.size() == 1) {
        const std::string* key = nullptr;
        for (const auto& entry : dict) {
            if (entry.first.is(VariantType::STRING)) key = &entry.first.as_string();
        }
        // `key` points into `dict`, so the dictionary must not be moved or changed until the tag
        // has been read. An unknown tag falls through to the end, and {"$other": 1} stays a
        // one-entry Dictionary.
        if (key && !key->empty() && key->front() == '$') {
            bool handled = false;
            Variant body = dict.get(*key);
            if (!tags.read(*key, body, out, handled)) return false;
            if (handled) return true;
        }
    }
    out = std::move(dict);
    return true;
}

// Builds the value straight from the parser's events: no intermediate document, and object
// keys go into the Dictionary's index, so a large object parses in linear time (an ordered
// document looks each key up by a scan). Containers live on an explicit stack, so nesting costs
// no native stack.
class VariantBuilder {
public:
    using json = nlohmann::json;

    // Keeps only a view, used to work out error positions, so the text must outlive the builder.
    explicit VariantBuilder(std::string_view text) : _text(text) {}

    // The parser calls these handlers in document order and stops at the first false. That comes
    // only from end_object, on a malformed tag, and from parse_error; value() itself cannot fail.
    bool null() { return value(Variant()); }
    bool boolean(bool v) { return value(v); }
    bool number_integer(json::number_integer_t v) { return value(static_cast<int64_t>(v)); }
    bool number_unsigned(json::number_unsigned_t v) {
        // Beyond int64 a JSON number can only be kept as a real.
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            // 9223372036854775808, one past the int64 maximum, becomes the FLOAT 2^63, while
            // 9223372036854775807 stays an INT.
            return value(static_cast<double>(v));
        }
        return value(static_cast<int64_t>(v));
    }
    bool number_float(json::number_float_t v, const json::string_t&) { return value(v); }
    bool string(json::string_t& v) { return value(std::move(v)); }
    bool binary(json::binary_t& v) { return value(Bytes(v.begin(), v.end())); }
    // The size argument is ignored, since a text parser does not know the element count in
    // advance.
    bool start_object(size_t) {
        _stack.push_back(Frame{true, {}, {}, {}});
        return true;
    }
    // The key waits in its own frame until its value arrives. A container value pushes another
    // frame on top, so the outer key is still there when that container closes.
    bool key(json::string_t& k) {
        _stack.back().key = std::move(k);
        return true;
    }
    // The frame is popped before value() runs, so that the finished object lands in its parent and
    // not in itself. For {"p": {"$vec2": [1, 2]}} the inner object turns into a Vector2 here and
    // is then stored under "p" in the outer frame.
    bool end_object() {
        Frame frame = std::move(_stack.back());
        _stack.pop_back();
        Variant out;
        if (!finish_object(frame.dict, out, _tags)) return fail(_tags.error());
        return value(std::move(out));
    }
    bool start_array(size_t) {
        _stack.push_back(Frame{false, {}, {}, {}});
        return true;
    }
    bool end_array() {
        // Moved out before the pop, which destroys the frame that owns the items.
        Variant out = std::move(_stack.back().items);
        _stack.pop_back();
        return value(std::move(out));
    }
    bool parse_error(size_t, const std::string&, const nlohmann::detail::exception& e) {
        if (const auto* syntax = dynamic_cast<const nlohmann::json::parse_error*>(&e)) {
            // nlohmann counts bytes from 1, so byte 5 is offset 4. The test for 0 keeps the
            // unsigned subtraction from wrapping around.
            return fail(at(_text, syntax->byte > 0 ? syntax->byte - 1 : 0, parse_reason(e.what())));
        }
        if (dynamic_cast<const nlohmann::json::out_of_range*>(&e)) {
            return fail(number_overflow_message(_text, parse_reason(e.what())));
        }
        return fail(e.what());
    }

    Variant& result() { return _result; }
    const std::string& error() const { return _error; }

private:
    // One open container. `object` tells which members are in use: `items` for an array, `dict`
    // and the pending `key` for an object.
    struct Frame {
        bool object;
        Array items;
        Dictionary dict;
        std::string key;
    };

    // With no container open the value is the document itself; otherwise the innermost container
    // takes it. Closed containers come through here as well, so the result is assembled from the
    // inside out.
    bool value(Variant v) {
        if (_stack.empty()) {
            _result = std::move(v);
        } else if (_stack.back().object) {
            _stack.back().dict.set(_stack.back().key, std::move(v));
        } else {
            _stack.back().items.push_back(std::move(v));
        }
        return true;
    }
    bool fail(std::string message) {
        _error = std::move(message);
        return false;
    }

    std::string_view _text;
    std::vector<Frame> _stack;
    Variant _result;
    std::string _error;
    TagReader _tags;
};

// Already parsed documents (tools build them in code) are walked with the same object rule.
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

    std::string _error;
    TagReader _tags;
};

// Recursive, unlike VariantBuilder, so the depth check is what bounds the native stack. Each value
// counts as a level, scalars included: in [[1]] the number is read at depth 3. A failing child
// returns at once, before the containers around it assign `out`.
template <class Json>
bool JsonReader<Json>::read(const Json& j, Variant& out, int depth) {
    if (depth > JSON_MAX_DEPTH) {
        return fail("nesting deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels");
    }
    using T = nlohmann::json::value_t;
    switch (j.type()) {
        case T::null:
        // nlohmann gives a discarded value when a parse without exceptions fails; it reads as nil,
        // like null.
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
            // The same split as in VariantBuilder::number_unsigned, so a number gets the same type
            // from text and from a document.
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
        case T::object: {
            Dictionary dict;
            dict.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                Variant item;
                if (!read(it.value(), item, depth + 1)) return false;
                dict.set(it.key(), std::move(item));
            }
            // TagReader keeps its own message; it is copied into this reader's _error, the only
            // place read_document looks.
            if (!finish_object(dict, out, _tags)) return fail(_tags.error());
            return true;
        }
    }
    return fail("unsupported JSON value");
}

// `error` may be null and is written only on failure. The root counts as depth 1.
template <class Json>
bool read_document(const Json& json, Variant& out, std::string* error) {
    JsonReader<Json> reader;
    out = Variant();
    if (reader.read(json, out, 1)) return true;
    out = Variant();
    if (error) *error = reader.error();
    return false;
}

// For callers without an error channel. The nil returned after a failure looks the same as one
// read from a JSON null; only the log tells them apart.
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
    // JSON has no literal for these, so they go out as the plain strings that read_reals accepts.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    // The double whose shortest text is the float's shortest text, so dump() stays short and
    // still reads back to the same float.
    int64_t unused = 0;
    // Plain widening of 0.1f would print as 0.10000000149011612. The text "0.1" read as a double
    // prints as 0.1 and still narrows to the same float.
    double wide = static_cast<double>(v);
    parse_number(format_real32(v), unused, wide);
    return wide;
}

// The tag must stay the only key, or finish_object would read the object as ordinary data.
template <class Json>
Json tagged(const char* tag, Json body) {
    Json out = Json::object();
    out[tag] = std::move(body);
    return out;
}

// Tags and component order here must match TagReader::read: a Rect2, for instance, is position x,
// y and then size x, y in both. Json is either nlohmann type, so the order of object keys depends
// on which one is asked for.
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
            // A finite real stays a bare number. It is stored as a double, so 2.0 reads back as a
            // FLOAT and not as an INT.
            if (std::isfinite(d)) return d;
            return tagged<Json>("$float", std::isnan(d) ? "nan" : (d > 0 ? "inf" : "-inf"));
        }
        case VariantType::STRING:
            // By default nlohmann's dump() throws on invalid UTF-8, so strings are repaired before
            // they enter the document.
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
            // The branch calls as_string on each key, so the test has to guarantee string keys. It
            // also has to turn away a lone tag key: {"$vec2": 5} written plainly would be refused
            // when read back.
            if (is_plain_json_object(dict)) {
                Json out = Json::object();
                for (const auto& [key, value] : dict)
                    out[sanitize_utf8(key.as_string())] = build<Json>(value);
                return out;
            }
            // Json::array is spelled out because nlohmann reads a bare brace list as an object
            // when each element is a two-element array starting with a string. A pair with key
            // ["a", 1] and value ["b", 2] would otherwise become {"a": 1, "b": 2}.
            Json pairs = Json::array();
            for (const auto& [key, value] : dict)
                pairs.push_back(Json::array({build<Json>(key), build<Json>(value)}));
            return tagged<Json>("$dict", std::move(pairs));
        }
        case VariantType::BYTES:
            return tagged<Json>("$bytes", base64_encode(v.as_bytes().data(), v.as_bytes().size()));
    }
    // Reached only by a type value that none of the cases names.
    return nullptr;
}

}  // namespace

// Writes text without a document in between. The forms JsonTextWriter emits have to agree with
// build and TagReader, or text and documents would no longer be interchangeable.
std::string to_json(const Variant& value, const JsonStyle& style) {
    return JsonTextWriter(style).write(value);
}

bool parse_json(std::string_view text, Variant& out, std::string* error) {
    // Cleared before the text is read, so `text` must not be a view of a string that `out` holds.
    out = Variant();
    std::string message;
    if (nesting_within_limit(text, message)) {
        VariantBuilder builder(text);
        // sax_parse wants exactly one complete value: empty text, or characters after the value,
        // are syntax errors and arrive through the builder. The catch covers what is thrown
        // instead, such as a failed allocation, and turns it into a message too.
        try {
            if (nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
                out = std::move(builder.result());
                return true;
            }
            message = builder.error();
        } catch (const std::exception& e) {
            message = e.what();
        }
    }
    // With an `error` pointer nothing is logged and reporting is left to the caller. On success
    // the string is not touched.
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
