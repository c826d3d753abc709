// ThemeFormat: lets the resource loader read ".theme" files (JSON) as Themes:
//   {"default_font": "assets/fonts/dejavu_sans", "default_font_size": 10,
//    "variations": {"PrimaryButton": "Button"},
//    "types": {"Button": {"colors": {"font_color": [0.9, 0.9, 0.8, 1]},
//                         "constants": {"h_separation": 4}, "font_sizes": {"font_size": 10},
//                         "fonts": {"font": "assets/fonts/dejavu_sans"},
//                         "styleboxes": {"normal": {"bg_color": [0.1, 0.07, 0.04],
//                             "border_width": 2 or [l, t, r, b], "border_color": [...],
//                             "corner_radius": 1, "shadow_color": [...], "shadow_offset": [2, 2],
//                             "content_margin": 4 or [l, t, r, b], "draw_center": true}}}}}
// Unknown keys and values of the wrong kind are reported and skipped.
#pragma once

#include <string_view>

#include "engine/resource/resource_format_loader.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class ThemeFormat : public ResourceFormatLoader {
public:
    /// Upper bounds that keep a damaged file from building an unbounded theme.
    static constexpr size_t MAX_TYPES = 256;
    static constexpr size_t MAX_ITEMS_PER_TYPE = 256;

    std::vector<std::string> extensions() const override { return {".theme"}; }
    std::shared_ptr<Resource> load(const std::string& path,
                                   const std::filesystem::path& file) override;

    /// Builds a theme from the file's text; null (with an error line naming `where`) when the
    /// text is not a theme at all.
    static std::shared_ptr<Theme> parse(std::string_view text, const std::string& where);

    /// Adds the format to the resource loader the first time it is called.
    static void install();
};

}  // namespace tarvik
