/*
 * A theme is built from JSON in one pass, with two levels of failure. Text that is not JSON, or
 * has no object at the top, gives an error and a null theme; trouble further down is logged as a
 * warning and the rest is still read. parse() handles the top-level keys and hands each type to
 * read_type(), which sorts its items by group and uses the small readers for colours, fonts and
 * style boxes. Values with a drawing limit are clamped rather than refused. load() is the entry
 * for the resource loader, and install() has to run before the loader can find it.
 */
#include "engine/ui/theme_format.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/text/font.h"
#include "engine/text/font_format.h"
#include "engine/ui/theme.h"

namespace tarvik {

namespace {

using Json = nlohmann::json;

// Fonts, sizes and borders from a file stay within what drawing can use.
constexpr int MAX_BORDER = 64;
// The limit applies in both directions, so a content margin may be negative down to -1024.
constexpr float MAX_MARGIN = 1024.0f;

bool read_color(const Json& j, Color& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Alpha starts at 1, so [0.1, 0.2, 0.3] is opaque. `out` is written only after every entry has
    // proved to be a number.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return false;
        c[i] = j[i].get<float>();
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

/// One number for all four sides, or four numbers.
template <class T>
bool read_sides(const Json& j, T limit, std::array<T, 4>& out) {
    // Clamping happens in double, before the cast, because casting a double beyond the range of
    // int is undefined. With a limit of 64, 1e12 becomes 64 and -100 becomes -64.
    const auto clamp = [limit](double v) {
        return static_cast<T>(
            std::clamp(v, -static_cast<double>(limit), static_cast<double>(limit)));
    };
    if (j.is_number()) {
        out.fill(clamp(j.get<double>()));
        return true;
    }
    if (!j.is_array() || j.size() != 4) return false;
    for (size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = clamp(j[i].get<double>());
    }
    return true;
}

// The word "ignored" is added at the end, so `what` has to be a phrase that reads well before it.
void warn(const std::string& where, const std::string& what) {
    Log::warning("ThemeFormat: %s: %s ignored", where.c_str(), what.c_str());
}

// The result is not null even for bad input: a value that is not an object gives a default box,
// and a bad entry is reported while the others still apply.
std::shared_ptr<StyleBox> read_stylebox(const Json& j, const std::string& where) {
    auto box = std::make_shared<StyleBox>();
    if (!j.is_object()) {
        warn(where, "style box that is not an object");
        return box;
    }
    for (const auto& [key, value] : j.items()) {
        bool ok = true;
        if (key == "bg_color") {
            ok = read_color(value, box->bg_color);
        } else if (key == "border_color") {
            ok = read_color(value, box->border_color);
        } else if (key == "shadow_color") {
            ok = read_color(value, box->shadow_color);
        } else if (key == "border_width") {
            std::array<int, 4> w{};
            ok = read_sides(value, MAX_BORDER, w);
            if (ok) {
                // read_sides() lets negative numbers through, which a border width cannot use: -3
                // becomes 0 and 100 has already become 64.
                for (int& side : w) side = std::max(0, side);
                box->border_width = w;
            }
        } else if (key == "content_margin") {
            ok = read_sides(value, MAX_MARGIN, box->content_margin);
        } else if (key == "corner_radius") {
            ok = value.is_number();
            if (ok) {
                // The cast drops the fraction, so 2.7 gives a radius of 2.
                box->corner_radius = static_cast<int>(
                    std::clamp(value.get<double>(), 0.0, static_cast<double>(MAX_BORDER)));
            }
        } else if (key == "shadow_offset") {
            ok = value.is_array() && value.size() == 2 && value[0].is_number() &&
                 value[1].is_number();
            if (ok) box->shadow_offset = {value[0].get<float>(), value[1].get<float>()};
        } else if (key == "draw_center") {
            ok = value.is_boolean();
            if (ok) box->draw_center = value.get<bool>();
        } else if (key == "anti_aliased") {
            ok = value.is_boolean();
            if (ok) box->anti_aliased = value.get<bool>();
        } else {
            // An unknown key takes the same path as a bad value and is reported below.
            ok = false;
        }
        if (!ok) warn(where, "style box entry \"" + key + "\"");
    }
    return box;
}

std::shared_ptr<Font> read_font(const Json& j, const std::string& where) {
    if (!j.is_string()) {
        warn(where, "font that is not a path");
        return nullptr;
    }
    // Loading a theme loads its fonts at once, so the font format has to be known to the loader by
    // this point.
    FontFormat::install();
    return ResourceLoader::load_as<Font>(j.get<std::string>());
}

void read_type(Theme& theme, const std::string& type, const Json& j, const std::string& where) {
    if (!j.is_object()) {
        warn(where, "type \"" + type + "\" that is not an object");
        return;
    }
    for (const auto& [group, items] : j.items()) {
        // A group with too many items is skipped as a whole: 256 are read, while 257 leave the
        // theme with none of them.
        if (!items.is_object() || items.size() > ThemeFormat::MAX_ITEMS_PER_TYPE) {
            warn(where, type + "." + group);
            continue;
        }
        for (const auto& [name, value] : items.items()) {
            const std::string item = type + "." + group + "." + name;
            Color color;
            // A colour that cannot be read makes this test false. No later branch matches the
            // group "colors", so the item ends in the final warning.
            if (group == "colors" && read_color(value, color)) {
                theme.set_color(name, type, color);
            } else if (group == "constants" && value.is_number_integer()) {
                theme.set_constant(name, type, value.get<int>());
            } else if (group == "font_sizes" && value.is_number_integer()) {
                theme.set_font_size(name, type, Font::clamp_size(value.get<int>()));
            } else if (group == "fonts") {
                // read_font() reports a value of the wrong kind itself. A null font is not stored,
                // so the item stays unset and a fallback can still supply it.
                if (auto font = read_font(value, where)) theme.set_font(name, type, font);
            } else if (group == "styleboxes") {
                // The item's name is added to `where`, so that warnings about single entries tell
                // which style box they belong to.
                theme.set_stylebox(name, type, read_stylebox(value, where + " " + item));
            } else {
                warn(where, item);
            }
        }
    }
}

}  // namespace

std::shared_ptr<Theme> ThemeFormat::parse(std::string_view text, const std::string& where) {
    Json doc;
    try {
        // Json::parse() throws on malformed text; the catch turns that into a null result, so the
        // exception does not reach the loader.
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        Log::error("ThemeFormat: %s is not JSON (%s)", where.c_str(), e.what());
        return nullptr;
    }
    if (!doc.is_object()) {
        Log::error("ThemeFormat: %s is not a theme (no object at the top)", where.c_str());
        return nullptr;
    }
    auto theme = std::make_shared<Theme>();
    // The order of the keys does not matter, as each fills its own part of the theme.
    for (const auto& [key, value] : doc.items()) {
        if (key == "default_font") {
            if (auto font = read_font(value, where)) theme->set_default_font(font);
        } else if (key == "default_font_size" && value.is_number_integer()) {
            theme->set_default_font_size(Font::clamp_size(value.get<int>()));
        } else if (key == "variations" && value.is_object()) {
            for (const auto& [variation, base] : value.items()) {
                if (base.is_string()) {
                    theme->set_type_variation(variation, base.get<std::string>());
                } else {
                    warn(where, "variation \"" + variation + "\"");
                }
            }
        } else if (key == "types" && value.is_object() && value.size() <= MAX_TYPES) {
            for (const auto& [type, items] : value.items()) read_type(*theme, type, items, where);
        } else {
            warn(where, "\"" + key + "\"");
        }
    }
    return theme;
}

std::shared_ptr<Resource> ThemeFormat::load(const std::string& path,
                                            const std::filesystem::path& file) {
    std::string text;
    // The text is read from `file`, while `path` serves as the name in messages from parse().
    if (!ResourceLoader::read_file(file, text, "ThemeFormat")) return nullptr;
    return parse(text, path);
}

void ThemeFormat::install() {
    // The initialiser of a function-local static runs once, so later calls add no second loader.
    static const bool installed = [] {
        ResourceLoader::add_format(std::make_unique<ThemeFormat>());
        return true;
    }();
    (void)installed;
}

}  // namespace tarvik
