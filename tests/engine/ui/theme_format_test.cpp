// Reading ".theme" files: every kind of item, variations, and damaged files that give a clear
// error or skip what they cannot use.
#include "engine/ui/theme_format.h"

#include <gtest/gtest.h>

#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace tarvik {
namespace {

// One text holds every kind of item, and the checks read each back through the theme's own
// lookups.
TEST(ThemeFormat, ReadsItemsVariationsAndStyleBoxes) {
    const auto theme = ThemeFormat::parse(R"({
        "default_font_size": 12,
        "variations": {"PrimaryButton": "Button"},
        "types": {
            "Button": {
                "colors": {"font_color": [0.5, 0.25, 1]},
                "constants": {"h_separation": 3},
                "font_sizes": {"font_size": 14},
                "styleboxes": {"normal": {"bg_color": [0.1, 0.2, 0.3, 0.5],
                    "border_width": [1, 2, 3, 4], "border_color": [1, 0, 0],
                    "corner_radius": 1, "shadow_color": [0, 0, 0, 0.4],
                    "shadow_offset": [2, 2], "content_margin": 6, "draw_center": false}}
            }
        }
    })",
                                          "test");
    // An ASSERT, because everything below dereferences the result.
    ASSERT_TRUE(theme);
    EXPECT_EQ(theme->default_font_size(), 12);
    // The most specific type comes first, then its base.
    EXPECT_EQ(theme->type_chain("PrimaryButton"),
              (std::vector<std::string>{"PrimaryButton", "Button"}));
    // The file gives three numbers, and the missing alpha becomes 1.
    EXPECT_EQ(theme->color("font_color", "Button"), Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(theme->constant("h_separation", "Button"), 3);
    EXPECT_EQ(theme->font_size("font_size", "Button"), 14);
    const auto box = theme->stylebox("normal", "Button");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->bg_color, Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(box->border_width, (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(box->corner_radius, 1);
    EXPECT_EQ(box->shadow_offset, Vector2(2, 2));
    EXPECT_EQ(box->margin(SIDE_TOP), 6.0f);
    EXPECT_FALSE(box->draw_center);
}

// Damage has two levels. Text that is not JSON, or whose outermost value is not an object, gives
// no theme at all. Inside a readable theme only the unusable item is dropped, and its neighbours
// are kept.
TEST(ThemeFormat, DamagedFilesAreRefusedOrSkippedWithoutCrashing) {
    EXPECT_FALSE(ThemeFormat::parse("{not json", "broken"));
    EXPECT_FALSE(ThemeFormat::parse("[1, 2]", "a list"));
    const auto theme = ThemeFormat::parse(R"({"types": {"Button": {
        "colors": {"font_color": "red", "ok": [0, 0, 0]},
        "constants": {"big": 1e300},
        "styleboxes": {"normal": {"corner_radius": 1e300, "border_width": -5}}}},
        "unknown": 1})",
                                          "odd");
    ASSERT_TRUE(theme);
    // A string is not a list of numbers, so this colour is left out while "ok" beside it is still
    // read.
    EXPECT_FALSE(theme->color("font_color", "Button"));
    EXPECT_TRUE(theme->color("ok", "Button"));
    // 1e300 does not fit an int, and converting it unchecked would be undefined behaviour, so the
    // constant is left out.
    EXPECT_FALSE(theme->constant("big", "Button"));
    const auto box = theme->stylebox("normal", "Button");
    ASSERT_TRUE(box);
    // Unlike the constant, an oversized radius does not cost the item: it is held to 64 at most
    // and the box stays.
    EXPECT_LE(box->corner_radius, 64);
    // One number stands for all four sides, and a negative width becomes 0.
    EXPECT_EQ(box->border_width, (std::array<int, 4>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace tarvik
