// The options page driven through the input router: its tabs, rows and the save file. Switches
// and choices are written at once; slider moves once, when the page closes, the window loses
// the focus or the game quits with the page open; the game started again finds every change.
#include "game/menus/options_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../support/temp_user_dir.h"
#include "engine/core/variant_json.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/check_button.h"
#include "engine/ui/label.h"
#include "engine/ui/option_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/v_box_container.h"
#include "game/menus/main_menu.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

/// The main menu with its options page open, the focus on the General tab.
struct OptionsRig : MenuRig {
    OptionsRig() : MenuRig(MenuPaths::MAIN_MENU) {
        menu = scene<MainMenu>();
        EXPECT_NE(menu, nullptr);
        options = dynamic_cast<OptionsMenu*>(menu->page("Options"));
        EXPECT_NE(options, nullptr);
        frames(1);
        key(Key::DOWN);   // Play -> Missions
        key(Key::DOWN);   // -> Co-op
        key(Key::DOWN);   // -> Options
        key(Key::ENTER);  // open
    }
    SaveManager* save() { return Services::of(graph).save_manager(); }
    /// The control of a row, named after its option.
    template <class T>
    T* row(const char* option) const {
        return dynamic_cast<T*>(options->find_child(option));
    }
    MainMenu* menu = nullptr;
    OptionsMenu* options = nullptr;
};

/// The option as the save file on disk holds it; nil when there is no file or no value.
Variant saved_option(const std::string& key) {
    std::string text;
    if (!FileSystem::exists(SaveManager::save_file_path())) return {};
    if (!ResourceLoader::read_file(SaveManager::save_file_path(), text, "test")) return {};
    Variant data;
    if (!parse_json(text, data)) return {};
    return data.to_dictionary().get("options").to_dictionary().get(key);
}

TEST(OptionsMenu, OpensOnTheGeneralTabAndItsTabsLeadIntoTheirRows) {
    TempUserDir user;
    OptionsRig rig;
    ASSERT_NE(rig.options, nullptr);
    EXPECT_EQ(rig.options->current_tab(), 0);
    EXPECT_EQ(rig.focused(), rig.options->tab_button(0));
    EXPECT_TRUE(rig.options->tab_button(0)->is_pressed());

    rig.key(Key::DOWN);  // the focus moving down the tabs flips the pages
    EXPECT_EQ(rig.options->current_tab(), 1);
    EXPECT_TRUE(rig.options->tab_page(1)->is_visible());
    EXPECT_FALSE(rig.options->tab_page(0)->is_visible());
    EXPECT_FALSE(rig.options->tab_button(0)->is_pressed());
    rig.key(Key::RIGHT);
    EXPECT_EQ(rig.focused(), rig.row<Slider>("music_volume"));

    // Reopened, the page starts again on the General tab with the focus on its button.
    rig.key(Key::ESCAPE);
    rig.key(Key::ENTER);
    EXPECT_EQ(rig.options->current_tab(), 0);
    EXPECT_EQ(rig.focused(), rig.options->tab_button(0));
}

TEST(OptionsMenu, ChangesAreFoundAgainAfterARestart) {
    TempUserDir user;
    {
        OptionsRig rig;
        rig.key(Key::DOWN);   // Sound
        rig.key(Key::RIGHT);  // the music slider, 0.8
        for (int i = 0; i < 3; ++i) rig.key(Key::LEFT);
        EXPECT_DOUBLE_EQ(rig.save()->get_option("music_volume").to_float(), 0.65);
        rig.key(Key::ESCAPE);
        rig.key(Key::ENTER);  // the focus came back to Options
        rig.pad(GamepadButton::DPAD_DOWN);
        rig.pad(GamepadButton::DPAD_DOWN);
        rig.pad(GamepadButton::DPAD_DOWN);  // Graphics
        ASSERT_EQ(rig.options->current_tab(), 3);
        rig.pad(GamepadButton::DPAD_RIGHT);
        rig.pad(GamepadButton::SOUTH);  // reduce effects on
        EXPECT_EQ(saved_option("reduce_effects").to_bool(), true);
    }
    OptionsRig again;
    EXPECT_DOUBLE_EQ(again.save()->get_option("music_volume").to_float(), 0.65);
    EXPECT_TRUE(again.save()->get_option("reduce_effects").to_bool());
    EXPECT_TRUE(again.row<CheckButton>("reduce_effects")->is_pressed());
    auto* music = again.row<Slider>("music_volume");
    ASSERT_NE(music, nullptr);
    EXPECT_DOUBLE_EQ(music->value(), 0.65);
    const auto* value = dynamic_cast<Label*>(music->parent()->child(2));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->displayed_text(), "65%");
}

TEST(OptionsMenu, SliderMovesReachTheFileOnCloseOnFocusLossAndOnQuit) {
    enum class Ending { CLOSE, FOCUS_LOST, QUIT, NOTHING_MOVED };
    struct Case {
        const char* name;
        Ending ending;
    };
    const Case cases[] = {
        {"page closed", Ending::CLOSE},
        {"window lost the focus", Ending::FOCUS_LOST},
        {"game quit with the page open", Ending::QUIT},
        {"opened and closed without a change", Ending::NOTHING_MOVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserDir user;
        {
            OptionsRig rig;
            if (c.ending != Ending::NOTHING_MOVED) {
                rig.key(Key::DOWN);
                rig.key(Key::DOWN);   // Controls
                rig.key(Key::RIGHT);  // touch size, 1.0
                rig.key(Key::RIGHT);
                rig.key(Key::RIGHT);
                // Live at once, but not written yet.
                EXPECT_DOUBLE_EQ(rig.save()->get_option("touch_scale").to_float(), 1.2);
                EXPECT_TRUE(saved_option("touch_scale").is_nil());
                EXPECT_TRUE(rig.options->has_unsaved_changes());
            }
            if (c.ending == Ending::CLOSE || c.ending == Ending::NOTHING_MOVED) {
                rig.key(Key::ESCAPE);
            } else if (c.ending == Ending::FOCUS_LOST) {
                rig.graph.notify_application(NOTIFICATION_APPLICATION_FOCUS_OUT);
            }
            if (c.ending == Ending::NOTHING_MOVED) {
                EXPECT_FALSE(FileSystem::exists(SaveManager::save_file_path()));
            } else if (c.ending != Ending::QUIT) {
                EXPECT_DOUBLE_EQ(saved_option("touch_scale").to_float(), 1.2);
            }
        }
        if (c.ending == Ending::QUIT) {
            EXPECT_DOUBLE_EQ(saved_option("touch_scale").to_float(), 1.2);
        }
    }
}

TEST(OptionsMenu, HapticsCycleAndTheLanguageListSwitchesEveryText) {
    TempUserDir user;
    OptionsRig rig;
    auto* haptics = rig.row<Button>("haptics");
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(haptics->text(), "UI_HAPTICS_NORMAL");
    rig.tap(haptics);
    EXPECT_EQ(haptics->text(), "UI_HAPTICS_STRONG");
    EXPECT_EQ(saved_option("haptics").to_int(), 2);
    rig.tap(haptics);
    EXPECT_EQ(haptics->text(), "UI_HAPTICS_OFF");
    rig.tap(haptics);
    EXPECT_EQ(haptics->text(), "UI_HAPTICS_NORMAL");

    auto* language = rig.row<OptionList>("locale");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->selected(), 0);  // the system's language
    rig.key(Key::UP);                    // the tapped button holds the focus; the list is above it
    ASSERT_EQ(rig.focused(), language);
    rig.key(Key::ENTER);  // the list opens
    ASSERT_TRUE(language->is_popup_open());
    rig.key(Key::DOWN);
    rig.key(Key::ENTER);  // Français
    EXPECT_EQ(saved_option("locale").to_string(), "fr");
    EXPECT_EQ(TranslationServer::instance().locale(), "fr");
    EXPECT_EQ(rig.options->tab_button(0)->displayed_text(), "Général");
    EXPECT_EQ(haptics->displayed_text(), "Normale");
    TranslationServer::instance().set_locale("en");
}

TEST(OptionsMenu, ALocaleThatIsNotOfferedShowsTheSystemEntry) {
    TempUserDir user;
    {
        MenuRig first(MenuPaths::MAIN_MENU);
        Services::of(first.graph).save_manager()->set_option("locale", "xx");
    }
    OptionsRig rig;
    EXPECT_EQ(rig.row<OptionList>("locale")->selected(), 0);
    TranslationServer::instance().set_locale("en");
}

TEST(OptionsMenu, PercentTextRoundsToWholeHundredths) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.45, "45%"}, {1.6, "160%"}, {0.0, "0%"}, {1.0, "100%"}, {0.125, "13%"}};
    for (const Case& c : cases) EXPECT_EQ(OptionsMenu::percent_text(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace tarvik
