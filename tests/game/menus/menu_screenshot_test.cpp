// Every menu screen drawn through the real renderer (SDL's offscreen driver), in English and in
// French. The checks read the widget tree (what each screen says and what holds the focus);
// the pictures are written to $TARVIK_SCREENSHOT_DIR (default: the temporary folder's
// "tarvik_menu_screens") for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "../support/screenshot_stage.h"
#include "../support/temp_user_dir.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/v_box_container.h"
#include "game/menus/main_menu.h"
#include "game/menus/options_menu.h"
#include "game/menus/title_screen.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

/// Draws the rig's frame, keeps it as `<name>_<locale>.png`, and checks that something other
/// than the clear colour covers the view.
void shoot(OffscreenDisplay& display, MenuRig& rig, const std::string& name,
           const std::string& locale) {
    // The draw list is collected from the tree as it stands now, so callers step the frames that
    // settle a screen before calling. A failed ASSERT here leaves only this helper; the calling
    // test goes on to its next step.
    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), 480);
    ASSERT_EQ(picture.height(), 270);
    // One pixel, the centre of 480 x 270, stands for the whole view, so a screen drawn here must
    // have something at its middle.
    EXPECT_FALSE(pixel_near(picture, 240, 135, 10, 20, 30)) << name;
    EXPECT_TRUE(testing::save_screenshot(picture, name + "_" + locale));
}

// A missing child, or one that is not a Label, gives a text such as "(no Title)", so the
// comparison fails with the name in its message instead of reading through null. `root` itself
// must not be null.
std::string shown(const Node* root, const char* name) {
    const auto* label = dynamic_cast<const Label*>(root->find_child(name));
    return label ? label->displayed_text() : "(no " + std::string(name) + ")";
}

// Rows are filled by position and each field is a plain string, so a new field needs its text at
// the same place in both rows; two swapped texts would still compile.
struct Texts {
    const char* locale;
    const char* prompt;
    const char* play;
    const char* quit;
    const char* options_title;
    const char* general_tab;
    const char* sound_tab;
    const char* music_row;
    const char* credits_title;
};
// "Options" reads the same in both languages, so that column cannot show which one is in use; the
// other columns can.
const Texts LANGUAGES[] = {
    {"en", "Press start", "Play", "Quit", "Options", "General", "Sound", "Music", "Credits"},
    {"fr", "Appuyez sur Start", "Jouer", "Quitter", "Options", "Général", "Son", "Musique",
     "Crédits"},
};

TEST(MenuScreenshot, TitleScreenInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Texts& t : LANGUAGES) {
        SCOPED_TRACE(t.locale);
        // A new folder for each language keeps saved options from reaching the next pass. Declared
        // before the rig, it is destroyed after it.
        TempUserDir user;
        MenuRig rig(MenuPaths::TITLE, t.locale);
        rig.frames(20);  // the prompt is shown during the first part of each blink
        auto* title = rig.scene<TitleScreen>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->prompt()->displayed_text(), t.prompt);
        EXPECT_TRUE(title->prompt()->is_visible());
        ASSERT_NE(title->logo(), nullptr);
        EXPECT_NE(title->logo()->texture(), nullptr);
        shoot(display, rig, "title", t.locale);
    }
}

TEST(MenuScreenshot, MainMenuOptionsTabsAndCreditsInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Texts& t : LANGUAGES) {
        SCOPED_TRACE(t.locale);
        TempUserDir user;
        MenuRig rig(MenuPaths::MAIN_MENU, t.locale);
        rig.frames(2);
        auto* menu = rig.scene<MainMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->button("UI_PLAY")->displayed_text(), t.play);
        EXPECT_EQ(menu->button("UI_QUIT")->displayed_text(), t.quit);
        EXPECT_EQ(rig.focused(), menu->button("UI_PLAY"));
        shoot(display, rig, "main_menu", t.locale);

        // Play holds the focus, so three moves pass Missions and Co-op and stop on Options.
        rig.key(Key::DOWN);
        rig.key(Key::DOWN);
        rig.key(Key::DOWN);
        rig.key(Key::ENTER);
        auto* options = dynamic_cast<OptionsMenu*>(menu->page("Options"));
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(shown(options, "Title"), t.options_title);
        EXPECT_EQ(options->tab_button(0)->displayed_text(), t.general_tab);
        EXPECT_FALSE(menu->home()->is_visible());
        shoot(display, rig, "options_general", t.locale);
        // Moving the focus onto a tab button already flips the page, so no ENTER is needed: tab 1
        // is Sound, then come Controls and Graphics.
        rig.key(Key::DOWN);
        EXPECT_EQ(options->tab_button(1)->displayed_text(), t.sound_tab);
        EXPECT_EQ(shown(options->tab_page(1), "Name"), t.music_row);
        shoot(display, rig, "options_sound", t.locale);
        rig.key(Key::DOWN);
        shoot(display, rig, "options_controls", t.locale);
        rig.key(Key::DOWN);
        shoot(display, rig, "options_graphics", t.locale);
        // Closing the page gives the focus back to the Options button, which is why a single DOWN
        // then reaches Credits.
        rig.key(Key::ESCAPE);

        rig.key(Key::DOWN);
        rig.key(Key::ENTER);
        MenuPage* credits = menu->page("Credits");
        ASSERT_TRUE(credits->is_visible());
        EXPECT_EQ(shown(credits, "Title"), t.credits_title);
        EXPECT_NE(shown(credits, "Text").find("SDL2"), std::string::npos);
        shoot(display, rig, "credits", t.locale);
    }
}

}  // namespace
}  // namespace tarvik
