// MenuPage: the base of every full-screen page of the main menu (and of the options page inside
// the pause overlay). A page is built once when it is attached and afterwards only shown and
// hidden: open() refreshes and focuses it, close() or a back event hides it and says `closed`.
#pragma once

#include <string>

#include "engine/object/object.h"
#include "engine/signal/signal.h"
#include "engine/ui/control.h"
#include "engine/ui/input_listener.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class MenuPage : public Control, public InputListener {
    TARVIK_CLASS(MenuPage, Control)

public:
    MenuPage();

    /// Emitted once the page has closed.
    Signal<> closed;

    /// The control that takes the focus on opening; null: the page's first focusable one.
    Ref<Control> default_focus;

    /// Shows the page, refreshes it, then focuses it quietly.
    void open();
    /// Plays the back sound, does the page's last work, hides it and emits `closed`; nothing
    /// when the page is hidden.
    void close();
    /// The page's frame (safe margin, back button and title tab) with its content box, the
    /// column that `_build` fills.
    VBoxContainer* make_frame(const std::string& title_key);

    void _unhandled_input(InputEvent& event) override;

protected:
    /// Creates the page's widgets, once.
    virtual void _build() {}
    /// Refreshes them before the page takes the focus.
    virtual void _on_open() {}
    /// The page's last work before it hides.
    virtual void _on_close() {}

    void _ready() override;
};

}  // namespace tarvik
