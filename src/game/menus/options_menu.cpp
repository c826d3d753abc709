/*
 * Builds a column of tab buttons beside a stack of pages, one page shown at a time, and fills the
 * pages with rows that each edit one saved option. A row adds a closure to _refreshers that loads
 * the current value into its widget; _on_open runs them all, so the rows follow changes made
 * elsewhere. Switches and lists save a change at once. Sliders hand over their value without
 * saving and set _unsaved, and _save_pending writes the result when the page closes or the game
 * may be going away.
 */
#include "game/menus/options_menu.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/input/input.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/check_button.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/option_list.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/slider.h"
#include "engine/ui/v_box_container.h"
#include "game/services/audio_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {

// Indexed by the number of the haptic intensity, so the order must match that enum, and the count
// must match the modulo in _haptics_row.
constexpr const char* HAPTICS_KEYS[] = {"UI_HAPTICS_OFF", "UI_HAPTICS_NORMAL", "UI_HAPTICS_STRONG"};
constexpr const char* LANGUAGE_SYSTEM_KEY = "UI_LANG_SYSTEM";
constexpr double VOLUME_STEP = 0.05;
constexpr double MSEC_PER_SECOND = 1000.0;

// Without a save manager the rows show the default values, so the page still opens with something
// sensible in it.
Variant stored(const Node* context, const std::string& option) {
    const SaveManager* save = Services::of(context).save_manager();
    return save != nullptr ? save->get_option(option) : SaveManager::default_options().get(option);
}

// Without a save manager the change is dropped, and the widget alone shows it until the next
// refresh.
void store(const Node* context, const std::string& option, const Variant& value, bool persist) {
    if (SaveManager* save = Services::of(context).save_manager()) {
        save->set_option(option, value, persist);
    }
}

}  // namespace

OptionsMenu::OptionsMenu() = default;

void OptionsMenu::bind(ClassBuilder<OptionsMenu>& b) {
    b.property("preview_interval", &OptionsMenu::preview_interval)
        .property("row_height", &OptionsMenu::row_height)
        .property("rule_color", &OptionsMenu::rule_color)
        .property("tab_width", &OptionsMenu::tab_width);
}

std::string OptionsMenu::percent_text(double value) {
    char text[32];
    // Rounds instead of cutting off, since a product can land just under the whole number: 0.29 *
    // 100 is 28.999999999999996 in a double and must read 29%.
    std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(std::llround(value * 100.0)));
    return text;
}

Button* OptionsMenu::tab_button(int index) const {
    if (index < 0 || index >= tab_count()) return nullptr;
    return _tab_buttons[static_cast<size_t>(index)].get();
}

VBoxContainer* OptionsMenu::tab_page(int index) const {
    if (index < 0 || index >= static_cast<int>(_tab_pages.size())) return nullptr;
    return _tab_pages[static_cast<size_t>(index)].get();
}

// --- build -----------------------------------------------------------------------------------

void OptionsMenu::_build() {
    VBoxContainer* content = make_frame(TITLE_KEY);
    auto* row = content->add_new_child<HBoxContainer>();
    row->set_separation(8);
    row->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* tabs = row->add_new_child<VBoxContainer>();
    tabs->set_name("Tabs");
    tabs->set_separation(4);
    tabs->set_custom_minimum_size({tab_width, 0.0f});
    _tab_column = tabs;
    auto* panel = row->add_new_child<PanelContainer>();
    panel->set_h_size_flags(SIZE_EXPAND_FILL);
    panel->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* scroll = panel->add_new_child<ScrollContainer>();
    scroll->follow_focus = true;
    auto* pages = scroll->add_new_child<VBoxContainer>();
    pages->set_name("Pages");
    pages->set_h_size_flags(SIZE_EXPAND_FILL);
    _pages_box = pages;
    // The tab column, the page box and this group must all be set before the first _add_tab, which
    // uses the three of them.
    _tab_group = std::make_shared<ButtonGroup>();

    VBoxContainer* general = _add_tab("UI_TAB_GENERAL", MenuUi::ICON_GEAR);
    _language_row(general);
    _haptics_row(general);
    _check_row(general, "UI_OPT_SCREEN_BOMB", "screen_bomb_on_respawn");

    VBoxContainer* sound = _add_tab("UI_TAB_SOUND", MenuUi::ICON_SOUND);
    const Range volume{0.0, 1.0, VOLUME_STEP};
    _slider_row(sound, "UI_OPT_MUSIC", "music_volume", volume, Preview::NONE);
    _slider_row(sound, "UI_OPT_SFX", "sfx_volume", volume, Preview::SFX);
    _slider_row(sound, "UI_OPT_VOICE", "voice_volume", volume, Preview::VOICE);

    VBoxContainer* controls = _add_tab("UI_TAB_CONTROLS", MenuUi::ICON_PAD);
    _slider_row(controls, "UI_OPT_TOUCH_SIZE", "touch_scale", touch_scale_range, Preview::NONE);
    _slider_row(controls, "UI_OPT_TOUCH_OPACITY", "touch_opacity", touch_opacity_range,
                Preview::NONE);
    _slider_row(controls, "UI_OPT_DEAD_ZONE", "joystick_dead_zone", dead_zone_range, Preview::NONE);
    _check_row(controls, "UI_OPT_AUTO_FIRE", "auto_fire");
    _check_row(controls, "UI_OPT_SWAP_HANDS", "swap_hands");
    // A touchscreen shows its controls anyway; decided once, here.
    if (input() == nullptr || !input()->is_touchscreen_available()) {
        _check_row(controls, "UI_OPT_SHOW_TOUCH", "show_touch_on_desktop");
    }

    VBoxContainer* graphics = _add_tab("UI_TAB_GRAPHICS", MenuUi::ICON_SCREEN);
    _check_row(graphics, "UI_OPT_REDUCE_EFFECTS", "reduce_effects");

    // Leaves the first page visible and hides the others, which have all been added by now.
    show_tab(0);
}

VBoxContainer* OptionsMenu::_add_tab(const std::string& key, const char* icon) {
    // Taken before the lists grow, so it is the index of both the new button and the new page. The
    // closures copy it and keep pointing at their own tab.
    const int index = tab_count();
    auto button = MenuUi::button(
        key, [this, index] { show_tab(index); }, tab_width, false, MenuUi::icon(icon));
    button->set_name("Tab" + std::to_string(index));
    button->set_theme_type_variation(MenuUi::TAB);
    button->set_toggle_mode(true);
    button->set_button_group(_tab_group);
    button->set_alignment(HALIGN_LEFT);
    // Moving the focus down the tab column flips the pages.
    button->focus_entered.connect([this, index] { show_tab(index); }, this);
    // The move leaves the local pointer empty, so the button has to be fully set up and connected
    // before this line.
    _tab_buttons.emplace_back(_tab_column->add_child(std::move(button)));

    auto* page = _pages_box->add_new_child<VBoxContainer>();
    page->set_name("Page" + std::to_string(index));
    page->set_separation(0);
    _tab_pages.emplace_back(page);
    return page;
}

// Reached by pressing a tab as well as by focusing it, so one click can run it twice; it sets
// every tab and page outright, and a repeat changes nothing. An index out of range leaves the
// current tab as it is.
void OptionsMenu::show_tab(int index) {
    if (index < 0 || index >= tab_count()) return;
    _current_tab = index;
    for (int i = 0; i < tab_count(); ++i) {
        if (VBoxContainer* page = tab_page(i)) page->set_visible(i == index);
        if (Button* b = tab_button(i)) b->set_pressed_no_signal(i == index);
    }
    Button* b = tab_button(index);
    // Outside the tree the neighbour is left unset. _on_open calls show_tab(0) again, which links
    // the first tab to its page if that was skipped during the build.
    if (b != nullptr && is_inside_tree()) {
        b->set_focus_neighbor(FOCUS_RIGHT, MenuUi::first_focusable(tab_page(index)));
    }
}

// Returns the row with just the name in it, and the caller appends its own widget. The name takes
// up the spare width, which pushes that widget to the right end, and clips its text so that a long
// translation does not widen the page. The thin rule goes into the page after the row, as a
// sibling.
Control* OptionsMenu::_add_row(VBoxContainer* page, const std::string& key) {
    auto* row = page->add_new_child<HBoxContainer>();
    row->set_custom_minimum_size({0.0f, row_height});
    row->set_separation(6);
    Label* name = row->add_child(MenuUi::label(key, 0, Color(0, 0, 0, 0), HALIGN_LEFT));
    name->set_name("Name");
    name->set_h_size_flags(SIZE_EXPAND_FILL);
    name->set_clip_text(true);

    auto* rule = page->add_new_child<Panel>();
    auto fill = std::make_shared<StyleBox>();
    fill->bg_color = rule_color;
    rule->add_theme_stylebox_override("panel", fill);
    rule->set_custom_minimum_size({0.0f, 1.0f});
    rule->set_mouse_filter(MOUSE_FILTER_IGNORE);
    return row;
}

void OptionsMenu::_slider_row(VBoxContainer* page, const std::string& key,
                              const std::string& option, Range range, Preview preview) {
    Control* row = _add_row(page, key);
    auto* slider = row->add_new_child<Slider>();
    slider->set_name(option);
    slider->set_range(range.min, range.max, range.step);
    slider->set_custom_minimum_size({110.0f, 16.0f});
    slider->set_v_size_flags(SIZE_SHRINK_CENTER);
    MenuUi::wire_sounds(slider, false);
    Label* value = row->add_child(MenuUi::value_label("", 0, Color(0, 0, 0, 0), HALIGN_RIGHT));
    value->set_custom_minimum_size({40.0f, 0.0f});

    const Ref<Slider> slider_ref = slider;
    const Ref<Label> value_ref = value;
    _refreshers.emplace_back([this, slider_ref, value_ref, option] {
        Slider* s = slider_ref.get();
        if (s == nullptr) return;
        // Setting the value silently matters here: with the signal, loading a stored volume would
        // count as an unsaved change and play a preview.
        s->set_value_no_signal(stored(this, option).to_float());
        // Reads back from the slider, so the text agrees with the value it really holds.
        if (Label* v = value_ref.get()) v->set_text(percent_text(s->value()));
    });
    slider->value_changed.connect(
        [this, value_ref, option, preview](double v) {
            if (Label* label = value_ref.get()) label->set_text(percent_text(v));
            // A drag can send many values, so none is saved here; the flag below has _save_pending
            // do it once. The value is stored before the preview is requested.
            store(this, option, v, false);
            _unsaved = true;
            _preview(preview);
        },
        this);
}

// A toggle is a single change, so it is saved at once and leaves _unsaved alone. The refresher
// sets the state silently, or opening the page would write every option back.
void OptionsMenu::_check_row(VBoxContainer* page, const std::string& key,
                             const std::string& option) {
    Control* row = _add_row(page, key);
    auto* check = row->add_new_child<CheckButton>();
    check->set_name(option);
    check->set_custom_minimum_size({40.0f, 18.0f});
    check->set_v_size_flags(SIZE_SHRINK_CENTER);
    MenuUi::wire_sounds(check, true);
    const Ref<CheckButton> ref = check;
    _refreshers.emplace_back([this, ref, option] {
        if (CheckButton* c = ref.get()) c->set_pressed_no_signal(stored(this, option).to_bool());
    });
    check->toggled.connect([this, option](bool on) { store(this, option, on, true); }, this);
}

void OptionsMenu::_haptics_row(VBoxContainer* page) {
    Control* row = _add_row(page, "UI_OPT_HAPTICS");
    auto* button = row->add_new_child<Button>();
    button->set_name(HapticManager::OPTION_KEY);
    button->set_custom_minimum_size({76.0f, 18.0f});
    button->set_v_size_flags(SIZE_SHRINK_CENTER);
    MenuUi::wire_sounds(button, true);
    const Ref<Button> ref = button;
    _refreshers.emplace_back([this, ref] {
        const int level = static_cast<int>(HapticManager::current_intensity(this));
        if (Button* b = ref.get()) b->set_text(HAPTICS_KEYS[level]);
    });
    button->pressed.connect(
        [this, ref] {
            // Steps through the levels and wraps round: 0 gives 1, 1 gives 2, and 2 gives (2 + 1)
            // % 3 = 0. The new level is stored first, then shown on the button and played, so the
            // player feels what was just chosen.
            const int next = (static_cast<int>(HapticManager::current_intensity(this)) + 1) % 3;
            store(this, HapticManager::OPTION_KEY, int64_t{next}, true);
            if (Button* b = ref.get()) b->set_text(HAPTICS_KEYS[next]);
            const auto level = static_cast<HapticManager::Intensity>(next);
            if (SceneGraph* g = graph()) HapticManager::preview(level, *g);
        },
        this);
}

void OptionsMenu::_language_row(VBoxContainer* page) {
    Control* row = _add_row(page, "UI_OPT_LANGUAGE");
    auto* list = row->add_new_child<OptionList>();
    list->set_name("locale");
    list->set_custom_minimum_size({110.0f, 18.0f});
    list->set_v_size_flags(SIZE_SHRINK_CENTER);
    MenuUi::wire_sounds(list, false);
    // The entries' codes, in order: the system's language first. The languages' own names are
    // no keys, so they show as written.
    std::vector<std::string> codes = {""};
    // This entry pairs with the first code, and the loop below adds a code and an item together.
    // The two must stay in step, because the list reports a choice by its index alone.
    list->add_item(LANGUAGE_SYSTEM_KEY);
    for (const auto& [code, name] : UiStrings::languages()) {
        codes.push_back(code);
        list->add_item(name);
    }
    const Ref<OptionList> ref = list;
    // Both closures take their own copy of the codes, as the local vector is gone once this method
    // returns.
    _refreshers.emplace_back([this, ref, codes] {
        OptionList* l = ref.get();
        if (l == nullptr) return;
        const std::string wanted = stored(this, "locale").to_string();
        // A stored code that matches no entry falls back to the system's language.
        int index = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (codes[i] == wanted) index = static_cast<int>(i);
        }
        l->select(index);
    });
    list->item_selected.connect(
        [this, codes](int index) {
            if (index < 0 || index >= static_cast<int>(codes.size())) return;
            MenuUi::play_confirm(this);
            store(this, "locale", codes[static_cast<size_t>(index)], true);
        },
        this);
}

void OptionsMenu::_preview(Preview kind) {
    if (kind == Preview::NONE) return;
    const int64_t now = MenuUi::now_msec();
    const auto interval = static_cast<int64_t>(preview_interval * MSEC_PER_SECOND);
    // Limits how often samples play while a slider is dragged. With an interval of 0.2 s, a sample
    // at 1000 ms silences a move at 1100 and lets one at 1200 through. Sound effects and voice
    // share the one timestamp, so changing sliders within the interval stays quiet too.
    if (now - _last_preview_msec < interval) return;
    _last_preview_msec = now;
    AudioManager* audio = Services::of(this).audio_manager();
    if (audio == nullptr) return;
    if (kind == Preview::VOICE) {
        audio->play_voice(VOICE_PREVIEW_KEY);
    } else {
        audio->play_sfx(SFX_PREVIEW_KEY);
    }
}

// --- opening and closing ---------------------------------------------------------------------

void OptionsMenu::_on_open() {
    _unsaved = false;
    show_tab(0);
    default_focus = tab_button(0);
    for (const auto& refresh : _refreshers) refresh();
}

void OptionsMenu::_on_close() {
    _save_pending();
}

// Without a pending slider change nothing is written. The flag drops before the save, so when
// several triggers come in a row, such as a close request and then leaving the tree, the file is
// written once. With no save manager the flag stays up for a later call.
void OptionsMenu::_save_pending() {
    if (!_unsaved) return;
    SaveManager* save = Services::of(this).save_manager();
    if (save == nullptr) return;
    _unsaved = false;
    save->save_game();
}

void OptionsMenu::_notification(int what) {
    // This override replaces the base handler, so the base has to be called by hand for every
    // notification, including those the switch ignores.
    MenuPage::_notification(what);
    // Slider moves must not be lost when the page never gets to close: the window loses the
    // focus (the player may kill the game from there), the game goes to the background, the
    // window closes, or the tree goes away with the page open.
    switch (what) {
        case NOTIFICATION_APPLICATION_FOCUS_OUT:
        case NOTIFICATION_APPLICATION_PAUSED:
        case NOTIFICATION_WM_CLOSE_REQUEST:
        case NOTIFICATION_EXIT_TREE:
            _save_pending();
            break;
        default:
            break;
    }
}

}  // namespace tarvik
