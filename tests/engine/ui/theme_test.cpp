// Which theme item a control reads: its own override, then the themes up the tree by type
// variation and class, then the engine's default.
#include "engine/ui/theme.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/button.h"
#include "engine/ui/panel_container.h"

namespace tarvik {
namespace {

TEST(ThemeLookup, OverrideThenVariationThenClassThenDefault) {
    auto theme = std::make_shared<Theme>();
    theme->set_type_variation("PrimaryButton", "Button");
    theme->set_color("font_color", "Button", Color(0, 0, 1));
    theme->set_color("font_color", "PrimaryButton", Color(1, 0, 0));
    theme->set_constant("h_separation", "Button", 9);

    PanelContainer root;
    root.set_theme(theme);
    auto* plain = root.add_new_child<Button>();
    auto* primary = root.add_new_child<Button>();
    primary->set_theme_type_variation("PrimaryButton");

    EXPECT_EQ(plain->theme_color("font_color"), Color(0, 0, 1));
    EXPECT_EQ(primary->theme_color("font_color"), Color(1, 0, 0));
    EXPECT_EQ(primary->theme_constant("h_separation"), 9);  // from the variation's base
    primary->add_theme_color_override("font_color", Color(0, 1, 0));
    EXPECT_EQ(primary->theme_color("font_color"), Color(0, 1, 0));
    // Items no theme up the tree defines come from the engine's own.
    EXPECT_EQ(plain->theme_stylebox("normal"),
              Theme::default_theme()->stylebox("normal", "Button"));
    EXPECT_TRUE(plain->theme_font("font"));
}

TEST(ThemeLookup, AVariationChainThatLoopsEnds) {
    Theme theme;
    theme.set_type_variation("A", "B");
    theme.set_type_variation("B", "A");
    EXPECT_EQ(theme.type_chain("A"), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
}  // namespace tarvik
