/*
 * Builds JSON text from a Variant tree by appending to one string, _out. write() clears it and
 * calls value(), which picks a form by type; array() and dictionary() call value() again for their
 * children one or more levels deeper. Vectors, rectangles, colours, bytes, lone non-finite floats
 * and some dictionaries become objects with a single '$' key, built by the tagged_ helpers. The
 * style is held by reference, so it must outlive the writer.
 */
#include "engine/core/json_text_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/core/base64.h"
#include "engine/core/number_text.h"
#include "engine/core/utf8.h"

namespace tarvik {

namespace {

// NaN has to be tested first, because it fails v > 0 and would come out as "-inf". Callers pass
// only non-finite values; 3.0 would be named "inf".
const char* non_finite_name(double v) {
    if (std::isnan(v)) return "nan";
    return v > 0 ? "inf" : "-inf";
}

// Quotes the text and escapes it. Bytes of 0x80 and above pass through unchanged, so the text must
// already be valid UTF-8, which string() sees to.
void append_escaped(std::string& out, std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<uint8_t>(c) < 0x20) {
                    out += "\\u00";
                    out += HEX[(c >> 4) & 15];
                    out += HEX[c & 15];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

}  // namespace

// {"$vec2": 1} has a tag as its only key, so it gives false and is written as pairs; {"$vec2": 1,
// "a": 2} has two keys and stays plain. An empty dictionary is plain too. dictionary() relies on a
// true result when it calls as_string() on its keys.
bool is_plain_json_object(const Dictionary& dict) {
    for (const auto& [key, value] : dict) {
        if (!key.is(VariantType::STRING)) return false;
    }
    // Only a key the reader takes for a tag needs the pair form; any other lone '$' key reads
    // back as itself, and writing it plainly spares two levels of nesting.
    if (dict.size() == 1) {
        static constexpr std::string_view TAGS[] = {"$vec2",  "$rect2", "$color",
                                                    "$bytes", "$float", "$dict"};
        const std::string& only = dict.begin()->first.as_string();
        for (std::string_view tag : TAGS) {
            if (only == tag) return false;
        }
    }
    return true;
}

std::string JsonTextWriter::write(const Variant& v) {
    _out.clear();
    value(v, 0);
    return std::move(_out);
}

void JsonTextWriter::value(const Variant& v, int depth) {
    switch (v.type()) {
        case VariantType::NIL:
        // An object reference is not kept: once written it cannot be told from NIL.
        case VariantType::OBJECT:
            _out += "null";
            break;
        case VariantType::BOOL:
            _out += v.to_bool() ? "true" : "false";
            break;
        case VariantType::INT:
            _out += std::to_string(v.to_int());
            break;
        case VariantType::FLOAT:
            real(v.to_float());
            break;
        case VariantType::STRING:
            string(v.as_string());
            break;
        case VariantType::VECTOR2: {
            const Vector2 p = v.to_vector2();
            tagged_reals("$vec2", {p.x, p.y});
            break;
        }
        case VariantType::RECT2: {
            const Rect2 r = v.to_rect2();
            tagged_reals("$rect2", {r.position.x, r.position.y, r.size.x, r.size.y});
            break;
        }
        case VariantType::COLOR: {
            const Color c = v.to_color();
            tagged_reals("$color", {c.r, c.g, c.b, c.a});
            break;
        }
        case VariantType::ARRAY:
            array(v.as_array(), depth);
            break;
        case VariantType::DICTIONARY:
            dictionary(v.as_dictionary(), depth);
            break;
        case VariantType::BYTES:
            tagged_text("$bytes", base64_encode(v.as_bytes().data(), v.as_bytes().size()));
            break;
    }
}

void JsonTextWriter::array(const Array& items, int depth) {
    if (items.empty()) {
        _out += "[]";
        return;
    }
    _out += '[';
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) _out += ',';
        newline(depth + 1);
        value(items[i], depth + 1);
    }
    newline(depth);
    _out += ']';
}

void JsonTextWriter::dictionary(const Dictionary& dict, int depth) {
    if (!is_plain_json_object(dict)) {
        tagged_pairs(dict, depth);
        return;
    }
    if (dict.empty()) {
        _out += "{}";
        return;
    }
    // Pointers let the entries be sorted without copying keys or values; dict must not change
    // while they are in use.
    std::vector<const Dictionary::Entry*> entries;
    entries.reserve(dict.size());
    for (const auto& entry : dict) entries.push_back(&entry);
    if (_style.sort_keys) {
        std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) {
            return a->first.as_string() < b->first.as_string();
        });
    }
    _out += '{';
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) _out += ',';
        newline(depth + 1);
        string(entries[i]->first.as_string());
        _out += _style.indent.empty() ? ":" : ": ";
        value(entries[i]->second, depth + 1);
    }
    newline(depth);
    _out += '}';
}

// Writes a list of key and value pairs, so {1: "a"} becomes {"$dict":[[1,"a"]]} in compact style.
// An empty dictionary does not come here, since it counts as plain.
void JsonTextWriter::tagged_pairs(const Dictionary& dict, int depth) {
    std::vector<std::pair<std::string, const Dictionary::Entry*>> entries;
    entries.reserve(dict.size());
    for (const auto& entry : dict) {
        // Non-string keys sort by their own compact text, which is as stable as the key.
        entries.emplace_back(_style.sort_keys ? to_json(entry.first) : std::string(), &entry);
    }
    if (_style.sort_keys) {
        // Keys with equal text keep the order in which the dictionary yields them.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    Array pairs;
    pairs.reserve(entries.size());
    for (const auto& [text, entry] : entries) pairs.push_back(Array{entry->first, entry->second});
    open_tag("$dict");
    array(pairs, depth);
    _out += '}';
}

// A non-finite part is written as a bare string in its slot, as in {"$vec2":["nan","inf"]}, not as
// the nested "$float" object that real() produces.
void JsonTextWriter::tagged_reals(const char* tag, std::initializer_list<float> parts) {
    open_tag(tag);
    _out += '[';
    bool first = true;
    for (const float p : parts) {
        if (!first) _out += _style.indent.empty() ? "," : ", ";
        first = false;
        if (std::isfinite(p)) {
            _out += format_real32(p);
        } else {
            string(non_finite_name(p));
        }
    }
    _out += "]}";
}

void JsonTextWriter::tagged_text(const char* tag, const std::string& text) {
    open_tag(tag);
    string(text);
    _out += '}';
}

// Leaves the object open after the colon; the caller must append the value and the closing brace.
void JsonTextWriter::open_tag(const char* tag) {
    _out += '{';
    string(tag);
    _out += _style.indent.empty() ? ":" : ": ";
}

void JsonTextWriter::string(std::string_view text) {
    if (is_valid_utf8(text)) {
        append_escaped(_out, text);
    } else {
        append_escaped(_out, sanitize_utf8(text));
    }
}

void JsonTextWriter::real(double v) {
    if (!std::isfinite(v)) {
        tagged_text("$float", non_finite_name(v));
        return;
    }
    const std::string text = format_real(v);
    _out += text;
    // Without a fraction or exponent a reader would take it for an integer.
    if (text.find_first_of(".e") == std::string::npos) _out += ".0";
}

// An empty indent suppresses the line break as well, so compact output is a single line. With a
// two-space indent, depth 2 gives a break and four spaces.
void JsonTextWriter::newline(int depth) {
    if (_style.indent.empty()) return;
    _out += '\n';
    for (int i = 0; i < depth; ++i) _out += _style.indent;
}

}  // namespace tarvik
