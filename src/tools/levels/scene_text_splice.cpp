#include "tools/levels/scene_text_splice.h"

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/variant_json.h"
#include "engine/resource/scene_packer.h"

namespace tarvik {

namespace {

// Deeper than any scene file nests; bounds the recursion on a hostile file.
constexpr int MAX_DEPTH = 256;

struct Span {
    size_t begin = 0;
    size_t end = 0;  ///< one past the last byte
};

struct Member {
    Span key;  ///< the key with its quotes
    std::string name;
    Span value;
};

/// Walks JSON text by byte offsets without building values, so edits can keep the rest intact.
class Scanner {
public:
    explicit Scanner(std::string_view text) : _text(text) {}

    size_t skip_space(size_t at) const {
        while (at < _text.size() &&
               (_text[at] == ' ' || _text[at] == '\t' || _text[at] == '\n' || _text[at] == '\r')) {
            ++at;
        }
        return at;
    }

    /// The end of the string starting at `at` (a quote), or nothing.
    std::optional<size_t> string_end(size_t at) const {
        if (at >= _text.size() || _text[at] != '"') return std::nullopt;
        for (size_t i = at + 1; i < _text.size(); ++i) {
            if (_text[i] == '\\') {
                ++i;
            } else if (_text[i] == '"') {
                return i + 1;
            }
        }
        return std::nullopt;
    }

    /// The end of the value starting at `at`, or nothing when it is not well formed.
    std::optional<size_t> value_end(size_t at, int depth = 0) const {
        if (depth > MAX_DEPTH || at >= _text.size()) return std::nullopt;
        const char c = _text[at];
        if (c == '"') return string_end(at);
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            size_t i = skip_space(at + 1);
            if (i < _text.size() && _text[i] == close) return i + 1;
            while (true) {
                if (c == '{') {
                    const auto key_end = string_end(i);
                    if (!key_end) return std::nullopt;
                    i = skip_space(*key_end);
                    if (i >= _text.size() || _text[i] != ':') return std::nullopt;
                    i = skip_space(i + 1);
                }
                const auto end = value_end(i, depth + 1);
                if (!end) return std::nullopt;
                i = skip_space(*end);
                if (i >= _text.size()) return std::nullopt;
                if (_text[i] == close) return i + 1;
                if (_text[i] != ',') return std::nullopt;
                i = skip_space(i + 1);
            }
        }
        size_t i = at;
        while (i < _text.size() && _text[i] != ',' && _text[i] != '}' && _text[i] != ']' &&
               _text[i] != ' ' && _text[i] != '\t' && _text[i] != '\n' && _text[i] != '\r') {
            ++i;
        }
        return i > at ? std::optional<size_t>(i) : std::nullopt;
    }

    /// The members of the object at `span`, or nothing when it is not an object.
    std::optional<std::vector<Member>> members(Span span) const {
        if (span.begin >= _text.size() || _text[span.begin] != '{') return std::nullopt;
        std::vector<Member> out;
        size_t i = skip_space(span.begin + 1);
        while (i < span.end && _text[i] != '}') {
            const auto key_end = string_end(i);
            if (!key_end) return std::nullopt;
            Member m;
            m.key = {i, *key_end};
            m.name = decode_string(m.key);
            size_t v = skip_space(*key_end);
            if (v >= _text.size() || _text[v] != ':') return std::nullopt;
            v = skip_space(v + 1);
            const auto end = value_end(v);
            if (!end) return std::nullopt;
            m.value = {v, *end};
            out.push_back(std::move(m));
            i = skip_space(*end);
            if (i < _text.size() && _text[i] == ',') i = skip_space(i + 1);
        }
        return out;
    }

    /// The element spans of the array at `span`, or nothing when it is not an array.
    std::optional<std::vector<Span>> elements(Span span) const {
        if (span.begin >= _text.size() || _text[span.begin] != '[') return std::nullopt;
        std::vector<Span> out;
        size_t i = skip_space(span.begin + 1);
        while (i < span.end && _text[i] != ']') {
            const auto end = value_end(i);
            if (!end) return std::nullopt;
            out.push_back({i, *end});
            i = skip_space(*end);
            if (i < _text.size() && _text[i] == ',') i = skip_space(i + 1);
        }
        return out;
    }

    /// The text of a string value (escapes decoded); empty for anything else.
    std::string decode_string(Span span) const {
        Variant v;
        if (!parse_json(_text.substr(span.begin, span.end - span.begin), v) ||
            !v.is(VariantType::STRING)) {
            return {};
        }
        return v.as_string();
    }

    bool has_newline(Span span) const {
        return _text.substr(span.begin, span.end - span.begin).find('\n') != std::string::npos;
    }

    /// The spaces and tabs that start the line holding `at`.
    std::string indent_of(size_t at) const {
        const size_t line = _text.rfind('\n', at == 0 ? 0 : at - 1);
        size_t i = line == std::string_view::npos ? 0 : line + 1;
        const size_t start = i;
        while (i < _text.size() && (_text[i] == ' ' || _text[i] == '\t')) ++i;
        return std::string(_text.substr(start, i - start));
    }

private:
    std::string_view _text;
};

/// `value` as JSON: on one line, or laid out as the scene packer writes it, continuing the line
/// at `indent`.
std::string value_text(const Variant& value, bool multi_line, const std::string& indent) {
    if (!multi_line) return to_json(value);
    std::string text = ScenePacker::to_text(value);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\n') out += indent;
    }
    return out;
}

std::string key_text(std::string_view key) {
    return to_json(Variant(std::string(key)));
}

const Member* find_member(const std::vector<Member>& members, std::string_view name) {
    for (const Member& m : members) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

/// Formats a value to be placed in a one-line or an indented object.
using Format = std::function<std::string(bool multi_line, const std::string& indent)>;

Format plain(const Variant& value) {
    return [&value](bool multi_line, const std::string& indent) {
        return value_text(value, multi_line, indent);
    };
}

/// Inserts `"key": value` as the last member of the object at `object` (whose members are
/// `members`), in the layout of the object.
void append_member(std::string& text, const Scanner& scan, Span object,
                   const std::vector<Member>& members, std::string_view key, const Format& value) {
    const bool multi_line = scan.has_newline(object);
    if (members.empty()) {
        const std::string indent = scan.indent_of(object.begin);
        const std::string entry = multi_line ? "\n" + indent + "\t" + key_text(key) + ": " +
                                                   value(true, indent + "\t") + "\n" + indent
                                             : key_text(key) + ": " + value(false, "");
        text.replace(object.begin + 1, object.end - 1 - (object.begin + 1), entry);
        return;
    }
    const Member& last = members.back();
    const std::string indent = scan.indent_of(last.key.begin);
    const std::string entry = multi_line
                                  ? ",\n" + indent + key_text(key) + ": " + value(true, indent)
                                  : ", " + key_text(key) + ": " + value(false, "");
    text.insert(last.value.end, entry);
}

/// A new "properties" object holding only `"property": value`.
Format properties_with(std::string_view property, const Variant& value) {
    return [property, &value](bool multi_line, const std::string& indent) {
        if (!multi_line)
            return "{" + key_text(property) + ": " + value_text(value, false, "") + "}";
        return "{\n" + indent + "\t" + key_text(property) + ": " +
               value_text(value, true, indent + "\t") + "\n" + indent + "}";
    };
}

}  // namespace

SceneTextSplice::Outcome SceneTextSplice::set_property(std::string& text, std::string_view name,
                                                       std::string_view parent,
                                                       std::string_view property,
                                                       const Variant& value) {
    const Scanner scan(text);
    const size_t start = scan.skip_space(0);
    const auto doc_end = scan.value_end(start);
    if (!doc_end) return Outcome::MALFORMED;
    const auto doc = scan.members({start, *doc_end});
    if (!doc) return Outcome::MALFORMED;
    const Member* nodes_member = find_member(*doc, "nodes");
    if (!nodes_member) return Outcome::MALFORMED;
    const auto nodes = scan.elements(nodes_member->value);
    if (!nodes) return Outcome::MALFORMED;

    for (const Span& node : *nodes) {
        const auto entry = scan.members(node);
        if (!entry) return Outcome::MALFORMED;
        const Member* n = find_member(*entry, "name");
        const Member* p = find_member(*entry, "parent");
        if (!n || scan.decode_string(n->value) != name) continue;
        if ((p ? scan.decode_string(p->value) : std::string()) != parent) continue;

        std::string out = text;
        const Member* props = find_member(*entry, "properties");
        if (!props) {
            append_member(out, scan, node, *entry, "properties", properties_with(property, value));
            text = std::move(out);
            return Outcome::DONE;
        }
        const auto fields = scan.members(props->value);
        if (!fields) return Outcome::MALFORMED;
        std::vector<const Member*> hits;
        for (const Member& f : *fields) {
            if (f.name == property) hits.push_back(&f);
        }
        if (hits.empty()) {
            append_member(out, scan, props->value, *fields, property, plain(value));
        } else {
            // Back to front, so the earlier offsets stay valid.
            for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
                const Span v = (*it)->value;
                out.replace(v.begin, v.end - v.begin,
                            value_text(value, scan.has_newline(v), scan.indent_of(v.begin)));
            }
        }
        text = std::move(out);
        return Outcome::DONE;
    }
    return Outcome::NO_NODE;
}

}  // namespace tarvik
