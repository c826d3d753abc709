// OptionsMenu: the settings page, with four tabs down its left side (general, sound, controls,
// graphics) and beside them the rows of the chosen tab, each bound to one option of the save.
// Every change is live at once (the game follows Events.options_changed). Switches and choices
// write the save file at once; slider moves are written once, when the page closes, and also
// when the game loses the focus, goes to the background or quits with the page still open.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/ui/ui_fwd.h"
#include "game/ui/menu_page.h"

namespace tarvik {

class Slider;

class OptionsMenu : public MenuPage {
    TARVIK_CLASS(OptionsMenu, MenuPage)

public:
    static constexpr const char* TITLE_KEY = "UI_OPTIONS";
    static constexpr const char* SFX_PREVIEW_KEY = "pistol_fire";
    static constexpr const char* VOICE_PREVIEW_KEY = "go";

    /// Lowest value, highest value and step of a slider.
    struct Range {
        double min = 0.0;
        double max = 1.0;
        double step = 0.05;
    };
    enum class Preview { NONE, SFX, VOICE };

    OptionsMenu();
    static void bind(ClassBuilder<OptionsMenu>& b);

    Range touch_scale_range{0.6, 1.6, 0.1};
    Range touch_opacity_range{0.1, 0.9, 0.05};
    Range dead_zone_range{0.05, 0.6, 0.05};
    /// Least seconds between two previews.
    double preview_interval = 0.15;
    float row_height = 24.0f;
    Color rule_color{0.36f, 0.33f, 0.25f, 0.6f};
    float tab_width = 112.0f;

    int tab_count() const { return static_cast<int>(_tab_buttons.size()); }
    Button* tab_button(int index) const;
    VBoxContainer* tab_page(int index) const;
    /// The index of the tab shown, -1 before the build.
    int current_tab() const { return _current_tab; }
    void show_tab(int index);
    /// A slider moved since the page opened and its value is not in the save file yet.
    bool has_unsaved_changes() const { return _unsaved; }

    /// "%d%%" of the value in hundredths, rounded: 0.45 reads "45%".
    static std::string percent_text(double value);

protected:
    void _build() override;
    void _on_open() override;
    void _on_close() override;
    void _notification(int what) override;

private:
    VBoxContainer* _add_tab(const std::string& key, const char* icon);
    Control* _add_row(VBoxContainer* page, const std::string& key);
    void _slider_row(VBoxContainer* page, const std::string& key, const std::string& option,
                     Range range, Preview preview);
    void _check_row(VBoxContainer* page, const std::string& key, const std::string& option);
    void _haptics_row(VBoxContainer* page);
    void _language_row(VBoxContainer* page);
    void _preview(Preview kind);
    /// Writes the slider moves of this visit, once.
    void _save_pending();

    std::vector<std::function<void()>> _refreshers;
    Ref<VBoxContainer> _tab_column;
    Ref<VBoxContainer> _pages_box;
    std::shared_ptr<ButtonGroup> _tab_group;
    std::vector<Ref<Button>> _tab_buttons;
    std::vector<Ref<VBoxContainer>> _tab_pages;
    int _current_tab = -1;
    int64_t _last_preview_msec = 0;
    bool _unsaved = false;
};

}  // namespace tarvik
