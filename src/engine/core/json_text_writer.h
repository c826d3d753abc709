// Writes a Variant as JSON text in the format variant_json.h documents. Internal to the
// core module; other code calls to_json().
#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/core/variant_json.h"

namespace tarvik {

class JsonTextWriter {
public:
    explicit JsonTextWriter(const JsonStyle& style) : _style(style) {}

    std::string write(const Variant& value);

private:
    void value(const Variant& v, int depth);
    void array(const Array& items, int depth);
    void dictionary(const Dictionary& dict, int depth);
    void tagged_pairs(const Dictionary& dict, int depth);
    void tagged_reals(const char* tag, std::initializer_list<float> parts);
    void tagged_text(const char* tag, const std::string& text);
    void string(std::string_view text);
    void real(double v);
    void newline(int depth);
    void open_tag(const char* tag);

    const JsonStyle& _style;
    std::string _out;
};

/// Whether a dictionary can be written as a plain JSON object (string keys, and not a lone
/// key that a reader would take for a "$" tag).
bool is_plain_json_object(const Dictionary& dict);

}  // namespace tarvik
