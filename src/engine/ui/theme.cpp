/*
 * Items live in one map per kind, filed under a single string made from type and name, and setting
 * an item again replaces it. The lookups match the exact type given: they neither follow
 * variations nor turn to the default font. A caller that wants the fallback walks type_chain() and
 * asks for each type in turn.
 */
#include "engine/ui/theme.h"

#include <algorithm>

#include "engine/ui/default_theme.h"

namespace tarvik {

namespace {

// The pointer leads into the map itself, so the getters copy the value out before returning.
template <class Map>
auto find_value(const Map& map, const std::string& key) -> const typename Map::mapped_type* {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

const std::shared_ptr<Theme>& Theme::default_theme() {
    // Built on the first call and shared by all callers after that, so a change made through the
    // pointer shows everywhere.
    static const std::shared_ptr<Theme> theme = DefaultTheme::create();
    return theme;
}

// The type comes first although it is the second argument: name "font_color" and type "Button"
// give "Button/font_color".
std::string Theme::_key(std::string_view name, std::string_view type) {
    std::string key(type);
    key += '/';
    key += name;
    return key;
}

void Theme::set_color(std::string_view name, std::string_view type, Color color) {
    _colors[_key(name, type)] = color;
}
void Theme::set_constant(std::string_view name, std::string_view type, int value) {
    _constants[_key(name, type)] = value;
}
void Theme::set_font_size(std::string_view name, std::string_view type, int size) {
    _font_sizes[_key(name, type)] = size;
}
void Theme::set_font(std::string_view name, std::string_view type, std::shared_ptr<Font> font) {
    _fonts[_key(name, type)] = std::move(font);
}
void Theme::set_stylebox(std::string_view name, std::string_view type,
                         std::shared_ptr<StyleBox> box) {
    _styleboxes[_key(name, type)] = std::move(box);
}

void Theme::set_type_variation(std::string_view variation, std::string_view base_type) {
    _variations[std::string(variation)] = std::string(base_type);
}

std::vector<std::string> Theme::type_chain(std::string_view type) const {
    std::vector<std::string> chain{std::string(type)};
    for (;;) {
        const auto it = _variations.find(chain.back());
        if (it == _variations.end()) break;
        // With A based on B and B based on A, the chain for A stops at A, B; without this test the
        // loop would not end.
        if (std::find(chain.begin(), chain.end(), it->second) != chain.end()) break;
        chain.push_back(it->second);
    }
    return chain;
}

std::optional<Color> Theme::color(std::string_view name, std::string_view type) const {
    const Color* c = find_value(_colors, _key(name, type));
    // An empty optional means "not set", which keeps it apart from a stored value such as a
    // constant of 0.
    return c ? std::optional<Color>(*c) : std::nullopt;
}
std::optional<int> Theme::constant(std::string_view name, std::string_view type) const {
    const int* v = find_value(_constants, _key(name, type));
    return v ? std::optional<int>(*v) : std::nullopt;
}
std::optional<int> Theme::font_size(std::string_view name, std::string_view type) const {
    const int* v = find_value(_font_sizes, _key(name, type));
    return v ? std::optional<int>(*v) : std::nullopt;
}
std::shared_ptr<Font> Theme::font(std::string_view name, std::string_view type) const {
    const auto* f = find_value(_fonts, _key(name, type));
    // Null is returned both for a missing entry and for one that was set to null.
    return f ? *f : nullptr;
}
std::shared_ptr<StyleBox> Theme::stylebox(std::string_view name, std::string_view type) const {
    const auto* b = find_value(_styleboxes, _key(name, type));
    return b ? *b : nullptr;
}

}  // namespace tarvik
