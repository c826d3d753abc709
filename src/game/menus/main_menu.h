// MainMenu: the root of the main-menu scene. It builds the button column into "Buttons" and
// opens its pages over the home screen; a closed page brings the home screen back with the
// focus, silently, on the button that opened it. A page the scene does not hold has no button
// (the mission map and the co-op lobby come as pages of their own), and the bench button is
// offered only when the bench scene is packaged.
#pragma once

#include <string>

#include "engine/object/object.h"
#include "engine/ui/control.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class MenuPage;

class MainMenu : public Control {
    TARVIK_CLASS(MainMenu, Control)

public:
    MainMenu();
    static void bind(ClassBuilder<MainMenu>& b);

    std::string music_key = "menu";
    float button_width = 150.0f;

    Control* home() const;
    VBoxContainer* buttons() const;
    MenuPage* page(const char* name) const;
    /// The button of a text key, or null when the menu has none.
    Button* button(const std::string& key) const;

    /// Starts a new run on the furthest unlocked mission; false when none could start.
    bool play();
    void open_page(const char* name);

protected:
    void _ready() override;

private:
    void _add_button(const std::string& key, const char* icon, void (MainMenu::*action)(),
                     bool primary = false);
    void _add_page_button(const std::string& key, const char* icon, const char* page);
    void _show_home();
    void _play_pressed() { play(); }
    void _bench();
    void _quit();

    Ref<Control> _return_focus;
};

}  // namespace tarvik
