// Theme: the looks controls read by type and name: colours, constants, font sizes, fonts and
// style boxes. A type variation ("PrimaryButton") names a base type ("Button") whose items
// it falls back to, so a variation only lists what it changes. Themes are resources: a game's
// theme is a ".theme" file (see ThemeFormat) shared by every screen that loads its path.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/resource/resource.h"
#include "engine/text/text_fwd.h"
#include "engine/ui/style_box.h"

namespace tarvik {

class Theme : public Resource {
    TARVIK_CLASS(Theme, Resource)

public:
    /// The engine's own look, used for whatever no theme up the tree defines.
    static const std::shared_ptr<Theme>& default_theme();

    void set_color(std::string_view name, std::string_view type, Color color);
    void set_constant(std::string_view name, std::string_view type, int value);
    void set_font_size(std::string_view name, std::string_view type, int size);
    void set_font(std::string_view name, std::string_view type, std::shared_ptr<Font> font);
    void set_stylebox(std::string_view name, std::string_view type, std::shared_ptr<StyleBox> box);
    /// The font of every type that names none itself.
    void set_default_font(std::shared_ptr<Font> font) { _default_font = std::move(font); }
    void set_default_font_size(int size) { _default_font_size = size; }

    /// Makes `variation` fall back to `base_type`. A chain that loops is cut where it loops.
    void set_type_variation(std::string_view variation, std::string_view base_type);
    /// `type` followed by its bases ("PrimaryButton", "Button").
    std::vector<std::string> type_chain(std::string_view type) const;

    std::optional<Color> color(std::string_view name, std::string_view type) const;
    std::optional<int> constant(std::string_view name, std::string_view type) const;
    std::optional<int> font_size(std::string_view name, std::string_view type) const;
    std::shared_ptr<Font> font(std::string_view name, std::string_view type) const;
    std::shared_ptr<StyleBox> stylebox(std::string_view name, std::string_view type) const;
    const std::shared_ptr<Font>& default_font() const { return _default_font; }
    int default_font_size() const { return _default_font_size; }

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;
    static std::string _key(std::string_view name, std::string_view type);

    Table<Color> _colors;
    Table<int> _constants;
    Table<int> _font_sizes;
    Table<std::shared_ptr<Font>> _fonts;
    Table<std::shared_ptr<StyleBox>> _styleboxes;
    Table<std::string> _variations;
    std::shared_ptr<Font> _default_font;
    int _default_font_size = 0;
};

}  // namespace tarvik
