// The theme half of Control: overrides, and the lookup through the themes up the tree.
#include <vector>

#include "engine/object/cached_cast.h"
#include "engine/object/class_db.h"
#include "engine/text/font.h"
#include "engine/ui/control.h"

namespace tarvik {

namespace {

// Fallbacks for names that no theme defines, so a missing item never breaks drawing.
constexpr int FALLBACK_FONT_SIZE = 10;

/// The types a control reads, most specific first: its variation's chain in `theme`, then its
/// class and the classes above it up to Control.
std::vector<std::string> types_for(const Control& control, const Theme& theme) {
    std::vector<std::string> types;
    if (!control.theme_type_variation().empty()) {
        // The chain is resolved in the theme being searched, so one variation can yield different
        // types in different themes. These come before the class names, so a variation's item wins
        // within a theme.
        types = theme.type_chain(control.theme_type_variation());
    }
    for (const ClassInfo* info = &control.class_info(); info != nullptr; info = info->base) {
        types.push_back(info->name);
        // Control itself is added before the stop, so its items serve as the last resort within a
        // theme, and classes above it are not asked.
        if (info->name == Control::static_class_name()) break;
    }
    return types;
}

}  // namespace

// Null takes the control's own theme away; lookups then pass over this control and go on to its
// parent.
void Control::set_theme(std::shared_ptr<Theme> theme) {
    _theme = std::move(theme);
    queue_layout();
}

void Control::set_theme_type_variation(const std::string& variation) {
    _theme_type_variation = variation;
    queue_layout();
}

// A colour affects no measurement, so no layout is queued here, unlike in the other override
// setters.
void Control::add_theme_color_override(std::string_view name, Color color) {
    _color_overrides[std::string(name)] = color;
}
void Control::add_theme_constant_override(std::string_view name, int value) {
    _constant_overrides[std::string(name)] = value;
    queue_layout();
}
void Control::add_theme_font_size_override(std::string_view name, int size) {
    _font_size_overrides[std::string(name)] = size;
    queue_layout();
}
// A null font is stored but counts as no override, since theme_font skips null entries and goes on
// to the themes. Style boxes work the same way.
void Control::add_theme_font_override(std::string_view name, std::shared_ptr<Font> font) {
    _font_overrides[std::string(name)] = std::move(font);
    queue_layout();
}
void Control::add_theme_stylebox_override(std::string_view name, std::shared_ptr<StyleBox> box) {
    _stylebox_overrides[std::string(name)] = std::move(box);
    queue_layout();
}

// The control's theme and type variation stay as they are; with all five maps emptied, one queued
// layout covers the whole change.
void Control::remove_theme_overrides() {
    _color_overrides.clear();
    _constant_overrides.clear();
    _font_size_overrides.clear();
    _font_overrides.clear();
    _stylebox_overrides.clear();
    queue_layout();
}

// A nearer theme beats a more specific type. If a Button's own theme defines a colour for Control
// and its parent's theme defines it for Button, the colour for Control is returned, because every
// type is tried in one theme before the walk moves up. The default theme comes last. `lookup` must
// return an empty optional for a missing item, as the first value present ends the search.
template <class T, class Lookup>
std::optional<T> Control::_lookup(std::string_view name, Lookup lookup) {
    const auto search = [&](const Theme& theme) -> std::optional<T> {
        for (const std::string& type : types_for(*this, theme)) {
            if (auto found = lookup(theme, name, type)) return found;
        }
        return std::nullopt;
    };
    for (Node* n = this; n != nullptr; n = n->parent()) {
        const auto* c = cached_cast<const Control>(n);
        // Nodes that are no controls, and controls without a theme, are stepped over rather than
        // ending the walk.
        if (c == nullptr || !c->_theme) continue;
        if (auto found = search(*c->_theme)) return found;
    }
    return search(*Theme::default_theme());
}

Color Control::theme_color(std::string_view name) {
    if (auto it = _color_overrides.find(name); it != _color_overrides.end()) return it->second;
    const auto found = _lookup<Color>(name, [](const Theme& t, std::string_view n,
                                               std::string_view type) { return t.color(n, type); });
    return found.value_or(Color{});
}

// Presence decides, not the value: an override of 0 is returned as it is, while a name found
// nowhere also gives 0.
int Control::theme_constant(std::string_view name) {
    if (auto it = _constant_overrides.find(name); it != _constant_overrides.end()) {
        return it->second;
    }
    const auto found =
        _lookup<int>(name, [](const Theme& t, std::string_view n, std::string_view type) {
            return t.constant(n, type);
        });
    return found.value_or(0);
}

int Control::theme_font_size(std::string_view name) {
    if (auto it = _font_size_overrides.find(name); it != _font_size_overrides.end()) {
        return it->second;
    }
    const auto found =
        _lookup<int>(name, [](const Theme& t, std::string_view n, std::string_view type) {
            return t.font_size(n, type);
        });
    if (found) return *found;
    // The themes' general sizes count only after the named search has failed everywhere. With a
    // default size of 16 in this control's theme and the name set to 12 for Control in the default
    // theme, the result is 12. A general size of 0 or less means unset, and the walk continues.
    for (Node* n = this; n != nullptr; n = n->parent()) {
        const auto* c = cached_cast<const Control>(n);
        if (c != nullptr && c->_theme && c->_theme->default_font_size() > 0) {
            return c->_theme->default_font_size();
        }
    }
    const int fallback = Theme::default_theme()->default_font_size();
    return fallback > 0 ? fallback : FALLBACK_FONT_SIZE;
}

std::shared_ptr<Font> Control::theme_font(std::string_view name) {
    if (auto it = _font_overrides.find(name); it != _font_overrides.end() && it->second) {
        return it->second;
    }
    const auto found = _lookup<std::shared_ptr<Font>>(
        name,
        [](const Theme& t, std::string_view n,
           std::string_view type) -> std::optional<std::shared_ptr<Font>> {
            auto font = t.font(n, type);
            // A null font must become an empty optional; an optional holding null would count as
            // found and end the search at the first type.
            return font ? std::optional(font) : std::nullopt;
        });
    if (found) return *found;
    for (Node* n = this; n != nullptr; n = n->parent()) {
        const auto* c = cached_cast<const Control>(n);
        if (c != nullptr && c->_theme && c->_theme->default_font())
            return c->_theme->default_font();
    }
    return Theme::default_theme()->default_font();
}

std::shared_ptr<StyleBox> Control::theme_stylebox(std::string_view name) {
    if (auto it = _stylebox_overrides.find(name); it != _stylebox_overrides.end() && it->second) {
        return it->second;
    }
    const auto found = _lookup<std::shared_ptr<StyleBox>>(
        name,
        [](const Theme& t, std::string_view n,
           std::string_view type) -> std::optional<std::shared_ptr<StyleBox>> {
            auto box = t.stylebox(n, type);
            return box ? std::optional(box) : std::nullopt;
        });
    if (found) return *found;
    // One box is shared by all callers that find nothing, so it must not be modified through the
    // returned pointer. Returning it instead of null lets them draw without a check.
    static const auto empty = [] {
        auto box = std::make_shared<StyleBox>();
        box->draw_center = false;
        return box;
    }();
    return empty;
}

}  // namespace tarvik
